// The one file that uses cairo. Its header gives the declarations and types; the
// library itself is opened on first use (draw/dynamic_library.h) and its functions
// are looked up by name, so the program is not linked with it.
#include "draw/cairo_output.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

#include "draw/dynamic_library.h"
#include "draw/line_geometry.h"
#include "text/utf8_text.h"

namespace tolv::draw {

namespace {

// Every cairo function used here: X(name) for each.
#define TOLV_CAIRO_FUNCTIONS(X)                                                                    \
    X(cairo_create)                                                                                \
    X(cairo_destroy)                                                                               \
    X(cairo_status)                                                                                \
    X(cairo_status_to_string)                                                                      \
    X(cairo_surface_destroy)                                                                       \
    X(cairo_surface_finish)                                                                        \
    X(cairo_surface_flush)                                                                         \
    X(cairo_surface_status)                                                                        \
    X(cairo_image_surface_create_for_data)                                                         \
    X(cairo_svg_surface_create_for_stream)                                                         \
    X(cairo_pdf_surface_create_for_stream)                                                         \
    X(cairo_pdf_surface_set_size)                                                                  \
    X(cairo_save)                                                                                  \
    X(cairo_restore)                                                                               \
    X(cairo_translate)                                                                             \
    X(cairo_scale)                                                                                 \
    X(cairo_rectangle)                                                                             \
    X(cairo_clip)                                                                                  \
    X(cairo_fill)                                                                                  \
    X(cairo_stroke)                                                                                \
    X(cairo_move_to)                                                                               \
    X(cairo_line_to)                                                                               \
    X(cairo_set_source_rgb)                                                                        \
    X(cairo_set_line_width)                                                                        \
    X(cairo_set_line_cap)                                                                          \
    X(cairo_set_line_join)                                                                         \
    X(cairo_set_antialias)                                                                         \
    X(cairo_set_dash)                                                                              \
    X(cairo_show_page)                                                                             \
    X(cairo_select_font_face)                                                                      \
    X(cairo_set_font_face)                                                                         \
    X(cairo_set_font_size)                                                                         \
    X(cairo_font_extents)                                                                          \
    X(cairo_text_extents)                                                                          \
    X(cairo_show_text)

// The functions of the loaded library. The library stays loaded for the rest of the
// process: cairo and the font libraries it pulls in keep caches that outlive a call.
struct CairoApi {
#define TOLV_CAIRO_MEMBER(name) decltype(&::name) name = nullptr;
    TOLV_CAIRO_FUNCTIONS(TOLV_CAIRO_MEMBER)
#undef TOLV_CAIRO_MEMBER
    // Not in every cairo version; without it a PDF carries no document information.
    decltype(&::cairo_pdf_surface_set_metadata) cairo_pdf_surface_set_metadata = nullptr;
    // Only where cairo is built with FreeType; without it the report's fonts are
    // found by name.
    decltype(&::cairo_ft_font_face_create_for_ft_face) cairo_ft_font_face_create_for_ft_face =
        nullptr;
    DynamicLibrary library;
};

// The library's functions, or why the library cannot be used.
os::Result<CairoApi> loadCairo() {
    CairoApi api;
    auto library = DynamicLibrary::open("libcairo.so.2");
    if (!library) return os::failure("cairo is not installed: " + library.why());
    api.library = *std::move(library);
#define TOLV_CAIRO_LOOKUP(name)                                                                    \
    if (auto found = api.library.symbol<decltype(api.name)>(#name))                                \
        api.name = *found;                                                                         \
    else                                                                                           \
        return os::failure("the cairo library is too old: " + found.why());
    TOLV_CAIRO_FUNCTIONS(TOLV_CAIRO_LOOKUP)
#undef TOLV_CAIRO_LOOKUP
    if (auto metadata = api.library.symbol<decltype(api.cairo_pdf_surface_set_metadata)>(
            "cairo_pdf_surface_set_metadata"))
        api.cairo_pdf_surface_set_metadata = *metadata;
    if (auto ft = api.library.symbol<decltype(api.cairo_ft_font_face_create_for_ft_face)>(
            "cairo_ft_font_face_create_for_ft_face"))
        api.cairo_ft_font_face_create_for_ft_face = *ft;
    return api;
}

// The library, loaded once, or why it cannot be used.
// It is never closed, not even at exit: the caches cairo and fontconfig keep stay
// theirs until the process ends.
os::Result<const CairoApi*> cairo() {
    static const os::Result<CairoApi>& loaded = *new os::Result<CairoApi>(loadCairo());
    if (!loaded) return loaded.failure();
    return &*loaded;
}

// --- owning handles and the byte sink of the stream surfaces ---

struct SurfaceCloser {
    const CairoApi* c;
    void operator()(cairo_surface_t* s) const { c->cairo_surface_destroy(s); }
};
struct ContextCloser {
    const CairoApi* c;
    void operator()(cairo_t* cr) const { c->cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceCloser>;
using Context = std::unique_ptr<cairo_t, ContextCloser>;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Finishes the surface; cairo's reason when drawing failed.
os::Result<> finish(const CairoApi& c, cairo_t* cr, cairo_surface_t* surface) {
    const cairo_status_t drawn = c.cairo_status(cr);
    c.cairo_surface_finish(surface);
    const cairo_status_t status =
        drawn != CAIRO_STATUS_SUCCESS ? drawn : c.cairo_surface_status(surface);
    if (status == CAIRO_STATUS_SUCCESS) return os::done();
    return os::failure(std::string("cairo: ") + c.cairo_status_to_string(status));
}

// --- replaying a drawing ---

class Replay {
public:
    Replay(const CairoApi& c, cairo_t* cr, const Drawing& drawing, const Palette& palette)
        : c_(c), cr_(cr), drawing_(drawing), palette_(palette) {}

    // Draws the picture into the rectangle of width x height at (x, y), in user units.
    // `pixels`: user units are device pixels, and no line or stroke is drawn thinner
    // than one of them, so that a picture drawn smaller than its canvas loses none.
    void run(double x, double y, double width, double height, bool pixels = false) {
        c_.cairo_save(cr_);
        c_.cairo_translate(cr_, x, y);
        const double sx = width / drawing_.width, sy = height / drawing_.height;
        c_.cairo_scale(cr_, sx, sy);
        if (pixels) {
            minWidth_ = std::max(1.0, 1.0 / std::min(sx, sy));
            // Texts come out a little larger than on the canvas the smaller the
            // picture is, up to a quarter at half the canvas's width: pixels drawn off
            // the canvas's grid need more of them for a glyph to keep its shape.
            const double extra = 1 + std::clamp((1 - sx) / 2, 0.0, 0.25);
            if (sx < 1 || sy < 1)
                // Across only: grown higher too, the lines of a title run together.
                sizeTexts(std::max(1.0, extra / sx), std::max(1.0, 1 / sy));
        }
        c_.cairo_rectangle(cr_, 0, 0, drawing_.width, drawing_.height);
        c_.cairo_clip(cr_);
        for (const DrawnItem& item : drawing_.items) std::visit([this](auto& i) { draw(i); }, item);
        flush();
        setClip(std::nullopt);
        c_.cairo_restore(cr_);
    }

private:
    // A text drawn smaller than the canvas has it loses its glyphs' shapes: each text
    // keeps its canvas size instead, grown about the middle of its box and moved back
    // inside the picture where it would stand out of it. Texts written one after
    // another on one line (a title of several pieces, a number and its unit) grow as
    // one, so that they do not run into each other.
    struct Box {
        double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    };
    struct TextPlace {
        double cx = 0, cy = 0; // the middle of the line's box
        double gx = 1, gy = 1; // growth
        double dx = 0, dy = 0; // the box's move
    };

    void sizeTexts(double gx, double gy) {
        std::map<int, Box> boxes;
        for (const DrawnItem& item : drawing_.items) {
            const auto* stroke = std::get_if<DrawnStroke>(&item);
            if (stroke == nullptr || stroke->text == 0) continue;
            Box& b = boxes[stroke->text];
            for (const auto& p : stroke->points) {
                b.left = std::min(b.left, p.x);
                b.right = std::max(b.right, p.x);
                b.top = std::min(b.top, p.y);
                b.bottom = std::max(b.bottom, p.y);
            }
        }
        std::vector<std::pair<Box, std::vector<int>>> lines;
        for (const auto& [id, b] : boxes) {
            if (!lines.empty()) {
                Box& line = lines.back().first;
                const bool sameRow = b.top < line.bottom + 1 && b.bottom > line.top - 1;
                const double gap = b.left - line.right;
                // Up to a few blanks apart, in the size of the taller one.
                const double blanks = 2.5 * std::max(b.bottom - b.top, line.bottom - line.top);
                if (sameRow && gap > -3 && gap < blanks) {
                    line = {std::min(line.left, b.left), std::min(line.top, b.top),
                            std::max(line.right, b.right), std::max(line.bottom, b.bottom)};
                    lines.back().second.push_back(id);
                    continue;
                }
            }
            lines.push_back({b, {id}});
        }
        auto into = [](double centre, double half, double size) {
            if (2 * half >= size) return size / 2;
            return std::clamp(centre, half, size - half);
        };
        for (const auto& [b, ids] : lines) {
            TextPlace t;
            const double width = b.right - b.left + 2, height = b.bottom - b.top + 2;
            t.gx = std::max(1.0, std::min(gx, (drawing_.width - 2) / width));
            t.gy = std::max(1.0, std::min(gy, (drawing_.height - 2) / height));
            t.cx = (b.left + b.right) / 2;
            t.cy = (b.top + b.bottom) / 2;
            t.dx = into(t.cx, width / 2 * t.gx, drawing_.width) - t.cx;
            t.dy = into(t.cy, height / 2 * t.gy, drawing_.height) - t.cy;
            for (int id : ids) texts_[id] = t;
        }
    }

    DrawnStroke::Point placed(const DrawnStroke& stroke, DrawnStroke::Point p) const {
        if (stroke.text == 0 || texts_.empty()) return p;
        const auto found = texts_.find(stroke.text);
        if (found == texts_.end()) return p;
        const TextPlace& t = found->second;
        return {t.cx + t.dx + (p.x - t.cx) * t.gx, t.cy + t.dy + (p.y - t.cy) * t.gy};
    }

    // Consecutive items of one kind and colour are drawn as one path.
    enum class Batch { none, bars, lines, strokes };

    void begin(Batch batch, std::uint8_t colour) {
        if (batch_ == batch && colour_ == colour) return;
        flush();
        batch_ = batch;
        colour_ = colour;
        setColour(colour);
        if (batch == Batch::lines) {
            c_.cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
            c_.cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
            c_.cairo_set_line_width(cr_, minWidth_);
        } else if (batch == Batch::strokes) {
            // Glyph strokes: one pixel wide with round ends, so that dots show.
            c_.cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
            c_.cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
            c_.cairo_set_line_width(cr_, minWidth_);
        }
    }

    void flush() {
        if (batch_ == Batch::bars)
            c_.cairo_fill(cr_);
        else if (batch_ != Batch::none)
            c_.cairo_stroke(cr_);
        batch_ = Batch::none;
    }

    // The clip rectangle of the next item: kept in a saved state of its own, so that
    // restoring it gives back the picture's clip.
    void setClip(const std::optional<ClipRect>& clip) {
        if (clip == clip_) return;
        flush();
        if (clip_) c_.cairo_restore(cr_);
        clip_ = clip;
        if (!clip_) return;
        c_.cairo_save(cr_);
        const int left = std::min(clip_->left, clip_->right),
                  right = std::max(clip_->left, clip_->right);
        const int top = std::min(clip_->top, clip_->bottom),
                  bottom = std::max(clip_->top, clip_->bottom);
        c_.cairo_rectangle(cr_, left, top, right - left + 1, bottom - top + 1);
        c_.cairo_clip(cr_);
    }

    void setColour(std::uint8_t colour) {
        const Rgb& rgb = palette_[colour];
        c_.cairo_set_source_rgb(cr_, rgb.red / 255.0, rgb.green / 255.0, rgb.blue / 255.0);
    }

    void draw(const DrawnClear& clear) {
        setClip(std::nullopt);
        setColour(clear.colour);
        c_.cairo_rectangle(cr_, 0, 0, drawing_.width, drawing_.height);
        c_.cairo_fill(cr_);
    }

    void draw(const DrawnBar& bar) {
        const BarRectangle r = barRectangle(bar, drawing_.width, drawing_.height);
        setClip(bar.clip);
        begin(Batch::bars, bar.colour);
        c_.cairo_rectangle(cr_, r.left, r.top, r.width, r.height);
    }

    void draw(const DrawnLine& line) {
        if (line.pattern == 0) return;
        setClip(line.clip);
        if (isDot(line)) {
            if (!dotIsSet(line)) return;
            begin(Batch::bars, line.colour);
            c_.cairo_rectangle(cr_, line.x1, line.y1, 1, 1);
            return;
        }
        const auto segment = visibleSegment(line, drawing_.width, drawing_.height);
        if (!segment) return;
        if (line.pattern == 0xFFFF) {
            begin(Batch::lines, line.colour);
        } else {
            flush();
            setColour(line.colour);
            c_.cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
            c_.cairo_set_line_width(cr_, std::max<double>(line.width, minWidth_));
            const Dashes d = dashesOf(line.pattern, segment->step);
            c_.cairo_set_dash(cr_, d.lengths.data(), static_cast<int>(d.lengths.size()),
                              dashPhase(d, line, *segment));
        }
        c_.cairo_set_line_width(cr_, std::max<double>(line.width, minWidth_));
        c_.cairo_move_to(cr_, segment->x0, segment->y0);
        c_.cairo_line_to(cr_, segment->x1, segment->y1);
        if (line.pattern != 0xFFFF) {
            c_.cairo_stroke(cr_);
            c_.cairo_set_dash(cr_, nullptr, 0, 0);
        }
    }

    void draw(const DrawnStroke& stroke) {
        if (stroke.points.empty()) return;
        // A grown text is not held in by the clip its canvas size kept it in.
        setClip(texts_.empty() ? stroke.clip : std::nullopt);
        begin(Batch::strokes, stroke.colour);
        const DrawnStroke::Point first = placed(stroke, stroke.points.front());
        c_.cairo_move_to(cr_, first.x, first.y);
        if (stroke.points.size() == 1) c_.cairo_line_to(cr_, first.x, first.y);
        for (std::size_t i = 1; i < stroke.points.size(); ++i) {
            const DrawnStroke::Point p = placed(stroke, stroke.points[i]);
            c_.cairo_line_to(cr_, p.x, p.y);
        }
    }

    const CairoApi& c_;
    cairo_t* cr_;
    const Drawing& drawing_;
    const Palette& palette_;
    Batch batch_ = Batch::none;
    std::uint8_t colour_ = 0;
    std::optional<ClipRect> clip_;
    double minWidth_ = 1;                      // the thinnest line, in canvas pixels
    std::unordered_map<int, TextPlace> texts_; // by text number, when texts are grown
};

// The size of the drawing in the 4:3 shape, `width` units wide.
double heightFor(double width) {
    return width * kScreenAspect;
}

// --- SVG metadata: cairo writes none, so it goes in after the opening <svg> tag ---

// Bytes that are no UTF-8 (a file name in another encoding) and control characters,
// which XML takes in no form, are replaced first.
std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char ch : text::printableUtf8(text)) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // Control characters other than tab and line end are not allowed in XML.
            if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t' || ch == '\n') out += ch;
        }
    }
    return out;
}

bool insertSvgInfo(std::vector<std::uint8_t>& svg, const DocumentInfo& info) {
    const std::string_view text(reinterpret_cast<const char*>(svg.data()), svg.size());
    const std::size_t open = text.find("<svg");
    const std::size_t end = open == std::string_view::npos ? open : text.find('>', open);
    if (end == std::string_view::npos) return false;
    const std::string block =
        "\n<title>" + xmlEscaped(info.title) + "</title>\n<desc>" + xmlEscaped(info.subject) +
        "\n" + xmlEscaped(info.keywords) + "</desc>\n<metadata>\n" +
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n<rdf:Description>\n" +
        "<dc:title>" + xmlEscaped(info.title) + "</dc:title>\n" + "<dc:description>" +
        xmlEscaped(info.subject) + "</dc:description>\n" + "<dc:subject>" +
        xmlEscaped(info.keywords) + "</dc:subject>\n" + "<dc:creator>" + xmlEscaped(info.creator) +
        "</dc:creator>\n" + "<dc:date>" + xmlEscaped(info.date) +
        "</dc:date>\n</rdf:Description>\n</rdf:RDF>\n</metadata>";
    svg.insert(svg.begin() + static_cast<std::ptrdiff_t>(end + 1), block.begin(), block.end());
    return true;
}

void setPdfInfo(const CairoApi& c, cairo_surface_t* surface, const DocumentInfo& info) {
    if (c.cairo_pdf_surface_set_metadata == nullptr) return;
    const std::pair<cairo_pdf_metadata_t, const std::string*> fields[] = {
        {CAIRO_PDF_METADATA_TITLE, &info.title},       {CAIRO_PDF_METADATA_SUBJECT, &info.subject},
        {CAIRO_PDF_METADATA_KEYWORDS, &info.keywords}, {CAIRO_PDF_METADATA_CREATOR, &info.creator},
        {CAIRO_PDF_METADATA_CREATE_DATE, &info.date},
    };
    // cairo refuses a text that is not UTF-8 and fails the whole document.
    for (const auto& [field, value] : fields)
        if (!value->empty())
            c.cairo_pdf_surface_set_metadata(surface, field, text::printableUtf8(*value).c_str());
}

// A4 in points, and the margin of the picture pages.
constexpr double kA4Long = 841.89;
constexpr double kA4Short = 595.28;
constexpr double kPictureMargin = 42.52; // 15 mm

} // namespace

os::Result<std::vector<std::uint8_t>> renderSvg(const Drawing& drawing, const Palette& palette,
                                                const DocumentInfo& info) {
    const auto api = cairo();
    if (!api) return api.failure();
    const CairoApi* c = *api;
    std::vector<std::uint8_t> bytes;
    const double width = drawing.width, height = heightFor(width);
    {
        Surface surface(c->cairo_svg_surface_create_for_stream(appendBytes, &bytes, width, height),
                        SurfaceCloser{c});
        Context cr(c->cairo_create(surface.get()), ContextCloser{c});
        Replay(*c, cr.get(), drawing, palette).run(0, 0, width, height);
        if (auto finished = finish(*c, cr.get(), surface.get()); !finished)
            return finished.failure();
    }
    if (!insertSvgInfo(bytes, info)) return os::failure("cairo wrote no SVG element");
    return bytes;
}

os::Result<std::vector<std::uint8_t>> renderPdf(const Drawing& drawing, const Palette& palette,
                                                PdfPage page, const DocumentInfo& info) {
    const auto api = cairo();
    if (!api) return api.failure();
    const CairoApi* c = *api;
    double pageWidth = drawing.width, pageHeight = heightFor(pageWidth);
    double x = 0, y = 0, width = pageWidth, height = pageHeight;
    if (page == PdfPage::a4Landscape) {
        pageWidth = kA4Long;
        pageHeight = kA4Short;
        const double areaWidth = pageWidth - 2 * kPictureMargin;
        const double areaHeight = pageHeight - 2 * kPictureMargin;
        width = std::min(areaWidth, areaHeight / kScreenAspect);
        height = heightFor(width);
        x = (pageWidth - width) / 2;
        y = (pageHeight - height) / 2;
    }
    std::vector<std::uint8_t> bytes;
    Surface surface(
        c->cairo_pdf_surface_create_for_stream(appendBytes, &bytes, pageWidth, pageHeight),
        SurfaceCloser{c});
    setPdfInfo(*c, surface.get(), info);
    Context cr(c->cairo_create(surface.get()), ContextCloser{c});
    Replay(*c, cr.get(), drawing, palette).run(x, y, width, height);
    c->cairo_show_page(cr.get());
    if (auto finished = finish(*c, cr.get(), surface.get()); !finished) return finished.failure();
    return bytes;
}

ImageSize scaledImageSize(const Drawing& drawing, int scale) {
    const int width = drawing.width * scale;
    return {width, static_cast<int>(std::lround(heightFor(width)))};
}

os::Result<> renderImageRows(const Drawing& drawing, const Palette& palette, int scale, int top,
                             int rows, std::uint32_t* pixels, int stride) {
    if (scale < 1 || scale > 16)
        return os::failure("picture scale " + std::to_string(scale) + " is not 1 to 16");
    const auto api = cairo();
    if (!api) return api.failure();
    const CairoApi* c = *api;
    const ImageSize size = scaledImageSize(drawing, scale);
    Surface surface(c->cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                           CAIRO_FORMAT_RGB24, size.width, rows,
                                                           stride),
                    SurfaceCloser{c});
    Context cr(c->cairo_create(surface.get()), ContextCloser{c});
    // The band's rows are those of the whole picture moved up by `top`.
    Replay(*c, cr.get(), drawing, palette).run(0, -top, size.width, size.height, true);
    c->cairo_surface_flush(surface.get());
    const cairo_status_t status = c->cairo_status(cr.get());
    if (status != CAIRO_STATUS_SUCCESS)
        return os::failure(std::string("cairo: ") + c->cairo_status_to_string(status));
    return os::done();
}

os::Result<> renderImage(const Drawing& drawing, const Palette& palette, ImageSize size,
                         Smoothing smoothing, std::uint32_t* pixels, int stride) {
    if (size.width < 1 || size.height < 1 || size.width > 16384 || size.height > 16384)
        return os::failure("picture size " + std::to_string(size.width) + " x " +
                           std::to_string(size.height) + " is not 1 to 16384 a side");
    const auto api = cairo();
    if (!api) return api.failure();
    const CairoApi* c = *api;
    Surface surface(c->cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                           CAIRO_FORMAT_RGB24, size.width,
                                                           size.height, stride),
                    SurfaceCloser{c});
    Context cr(c->cairo_create(surface.get()), ContextCloser{c});
    if (smoothing == Smoothing::none) c->cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
    Replay(*c, cr.get(), drawing, palette).run(0, 0, size.width, size.height, true);
    c->cairo_surface_flush(surface.get());
    const cairo_status_t status = c->cairo_status(cr.get());
    if (status != CAIRO_STATUS_SUCCESS)
        return os::failure(std::string("cairo: ") + c->cairo_status_to_string(status));
    return os::done();
}

// --- the report ---

namespace {

constexpr double kReportMarginX = 48;
constexpr double kReportMarginTop = 50;
constexpr double kReportMarginBottom = 56;
constexpr double kFooterBaseline = kA4Long - 30;
constexpr double kBlockGap = 10;

struct TextStyle {
    const char* family;
    cairo_font_weight_t weight;
    double size;
    const char* file; // where the face is installed on Debian
};

TextStyle styleOf(ReportBlock::Kind kind) {
    switch (kind) {
    case ReportBlock::Kind::title:
        return {"DejaVu Sans", CAIRO_FONT_WEIGHT_BOLD, 15,
                "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    case ReportBlock::Kind::heading:
        return {"DejaVu Sans", CAIRO_FONT_WEIGHT_BOLD, 11,
                "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    case ReportBlock::Kind::monospace:
        return {"DejaVu Sans Mono", CAIRO_FONT_WEIGHT_NORMAL, 8.6,
                "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"};
    default:
        return {"DejaVu Sans", CAIRO_FONT_WEIGHT_NORMAL, 9.5,
                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    }
}

// A face read straight from its font file through FreeType (which cairo has
// loaded already), or null where that cannot be done: then the face is found by
// its name. Finding three faces by name starts fontconfig, which reads its whole
// configuration and cache first and costs more than writing the report.
// Faces stay for the rest of the process, as the library does.
cairo_font_face_t* faceFromFile(const CairoApi& c, const char* file) {
    struct FreeType {
        DynamicLibrary library;
        FT_Library ft = nullptr;
        decltype(&::FT_New_Face) newFace = nullptr;
    };
    static FreeType* freeType = [] {
        auto* f = new FreeType;
        auto library = DynamicLibrary::open("libfreetype.so.6");
        if (!library) return f;
        f->library = *std::move(library);
        auto init = f->library.symbol<decltype(&::FT_Init_FreeType)>("FT_Init_FreeType");
        auto newFace = f->library.symbol<decltype(&::FT_New_Face)>("FT_New_Face");
        if (init && newFace && (*init)(&f->ft) == 0) f->newFace = *newFace;
        return f;
    }();
    static std::vector<std::pair<std::string, cairo_font_face_t*>> opened;
    for (const auto& [name, face] : opened)
        if (name == file) return face;
    cairo_font_face_t* face = nullptr;
    FT_Face ftFace = nullptr;
    if (c.cairo_ft_font_face_create_for_ft_face && freeType->newFace &&
        freeType->newFace(freeType->ft, file, 0, &ftFace) == 0)
        face = c.cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    opened.emplace_back(file, face);
    return face;
}

// One line of text or one picture placed on a page.
struct Placed {
    int page = 0;
    double y = 0; // top
    const ReportBlock* block = nullptr;
    std::string text; // the line, for a block of lines
};

constexpr double kReportTextWidth = kA4Short - 2 * kReportMarginX;

class ReportLayout {
public:
    ReportLayout(const CairoApi& c, cairo_t* cr) : c_(c), cr_(cr) {}

    void selectStyle(ReportBlock::Kind kind) {
        const TextStyle s = styleOf(kind);
        if (cairo_font_face_t* face = faceFromFile(c_, s.file))
            c_.cairo_set_font_face(cr_, face);
        else
            c_.cairo_select_font_face(cr_, s.family, CAIRO_FONT_SLANT_NORMAL, s.weight);
        c_.cairo_set_font_size(cr_, s.size);
    }

    // The distance from one line to the next; for the monospaced font exactly the
    // font's height, so that the vertical box-drawing strokes of rows join.
    double lineHeight(ReportBlock::Kind kind) {
        selectStyle(kind);
        cairo_font_extents_t e;
        c_.cairo_font_extents(cr_, &e);
        return kind == ReportBlock::Kind::monospace ? e.ascent + e.descent : e.height;
    }

    double pictureHeight() const { return heightFor(kReportTextWidth); }

    double textWidth(const std::string& text) {
        cairo_text_extents_t t;
        c_.cairo_text_extents(cr_, text.c_str(), &t);
        return t.x_advance;
    }

    // The block's lines as they are set: monospaced lines as they stand, others
    // broken at blanks (a word too long for a line at a character) to the text width.
    // cairo draws only UTF-8: other bytes are replaced.
    std::vector<std::string> linesOf(const ReportBlock& block) {
        std::vector<std::string> printable;
        for (const std::string& line : block.lines) printable.push_back(text::printableUtf8(line));
        if (block.kind == ReportBlock::Kind::monospace) return printable;
        selectStyle(block.kind);
        std::vector<std::string> out;
        for (const std::string& line : printable) {
            std::string current;
            std::size_t at = 0;
            while (at <= line.size()) {
                std::size_t end = line.find(' ', at);
                if (end == std::string::npos) end = line.size();
                std::string word = line.substr(at, end - at);
                at = end + 1;
                const std::string joined = current.empty() ? word : current + " " + word;
                if (textWidth(joined) <= kReportTextWidth) {
                    current = joined;
                    continue;
                }
                if (!current.empty()) out.push_back(current);
                current.clear();
                // Cut at a character (never inside a UTF-8 sequence) while too long.
                while (textWidth(word) > kReportTextWidth) {
                    std::size_t cut = word.size();
                    while (cut > 1 && textWidth(word.substr(0, cut)) > kReportTextWidth) {
                        --cut;
                        while (cut > 1 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80)
                            --cut;
                    }
                    out.push_back(word.substr(0, cut));
                    word.erase(0, cut);
                }
                current = word;
            }
            out.push_back(current);
        }
        return out;
    }

    std::vector<Placed> place(const std::vector<ReportBlock>& blocks, int& pages) {
        std::vector<Placed> placed;
        const double top = kReportMarginTop, bottom = kA4Long - kReportMarginBottom;
        const double pageHeight = bottom - top;
        // Each block's lines are set once: a heading's height asks for the next block's.
        std::vector<std::optional<std::vector<std::string>>> set(blocks.size());
        const auto linesAt = [&](std::size_t b) -> std::vector<std::string>& {
            if (!set[b]) set[b] = linesOf(blocks[b]);
            return *set[b];
        };
        const auto heightAt = [&](std::size_t b) {
            const ReportBlock& block = blocks[b];
            if (block.kind == ReportBlock::Kind::picture) return pictureHeight();
            if (block.kind == ReportBlock::Kind::pageBreak) return 0.0;
            return lineHeight(block.kind) * static_cast<double>(linesAt(b).size());
        };
        int page = 0;
        double y = top;
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            const ReportBlock& block = blocks[b];
            if (block.kind == ReportBlock::Kind::pageBreak) {
                if (y > top) ++page, y = top;
                continue;
            }
            const double height = heightAt(b);
            // A heading stays with the block after it, or with its first lines when
            // that block is longer than a page.
            double keep = height;
            if (block.kind == ReportBlock::Kind::heading && b + 1 < blocks.size()) {
                const double nextHeight = heightAt(b + 1);
                keep += kBlockGap / 2 + (height + nextHeight <= pageHeight
                                             ? nextHeight
                                             : 3 * lineHeight(blocks[b + 1].kind));
            }
            if (y > top && y + std::min(keep, pageHeight) > bottom) ++page, y = top;
            if (block.kind == ReportBlock::Kind::picture) {
                placed.push_back({page, y, &block, {}});
                y += height;
            } else {
                const double pitch = lineHeight(block.kind);
                for (std::string& line : linesAt(b)) {
                    if (y + pitch > bottom) ++page, y = top;
                    placed.push_back({page, y, &block, std::move(line)});
                    y += pitch;
                }
            }
            y += block.kind == ReportBlock::Kind::heading ? kBlockGap / 2 : kBlockGap;
        }
        pages = page + 1;
        return placed;
    }

private:
    const CairoApi& c_;
    cairo_t* cr_;
};

} // namespace

os::Result<std::vector<std::uint8_t>>
renderPdfReport(const std::vector<ReportBlock>& blocks, const Palette& palette,
                const DocumentInfo& info, const std::function<std::string(int, int)>& footer) {
    const auto api = cairo();
    if (!api) return api.failure();
    const CairoApi* c = *api;
    std::vector<std::uint8_t> bytes;
    Surface surface(c->cairo_pdf_surface_create_for_stream(appendBytes, &bytes, kA4Short, kA4Long),
                    SurfaceCloser{c});
    setPdfInfo(*c, surface.get(), info);
    Context cr(c->cairo_create(surface.get()), ContextCloser{c});
    ReportLayout layout(*c, cr.get());
    int pages = 1;
    const std::vector<Placed> placed = layout.place(blocks, pages);

    std::size_t next = 0;
    // The face of the last line set, kept while lines of the same kind follow.
    constexpr int kNoFace = -1;
    int face = kNoFace;
    cairo_font_extents_t e{};
    for (int page = 0; page < pages; ++page) {
        for (; next < placed.size() && placed[next].page == page; ++next) {
            const Placed& p = placed[next];
            if (p.block->kind == ReportBlock::Kind::picture) {
                if (p.block->picture != nullptr)
                    Replay(*c, cr.get(), *p.block->picture, palette)
                        .run(kReportMarginX, p.y, kReportTextWidth, layout.pictureHeight());
                face = kNoFace;
                continue;
            }
            if (face != static_cast<int>(p.block->kind)) {
                layout.selectStyle(p.block->kind);
                c->cairo_font_extents(cr.get(), &e);
                face = static_cast<int>(p.block->kind);
            }
            c->cairo_set_source_rgb(cr.get(), 0, 0, 0);
            c->cairo_move_to(cr.get(), kReportMarginX, p.y + e.ascent);
            c->cairo_show_text(cr.get(), p.text.c_str());
        }
        if (footer) {
            const std::string text = footer(page + 1, pages);
            layout.selectStyle(ReportBlock::Kind::text);
            face = kNoFace;
            cairo_text_extents_t t;
            c->cairo_text_extents(cr.get(), text.c_str(), &t);
            c->cairo_set_source_rgb(cr.get(), 0, 0, 0);
            c->cairo_move_to(cr.get(), (kA4Short - t.x_advance) / 2, kFooterBaseline);
            c->cairo_show_text(cr.get(), text.c_str());
        }
        c->cairo_show_page(cr.get());
    }
    if (auto finished = finish(*c, cr.get(), surface.get()); !finished) return finished.failure();
    return bytes;
}

} // namespace tolv::draw
