/*
 * Replays a recorded drawing as SVG path elements and wraps them in a complete document. Items are
 * visited in painting order; neighbours of equal style gather in one pending path, which is
 * written out when the style changes or the replay ends. Clip rectangles are numbered and defined
 * as the elements that use them are written. The replay therefore has to finish before the
 * definitions are read, although they stand ahead of the picture in the document.
 */
#include "draw/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <variant>
#include <vector>

#include "draw/line_geometry.h"

namespace tolv::draw {

namespace {

// Works in one pass, so the ampersand of an inserted entity is not escaped again. The cast keeps
// bytes from 0x80 up, the parts of UTF-8 letters, from counting as negative and being dropped.
std::string escaped(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '&')
            out += "&amp;";
        else if (ch == '<')
            out += "&lt;";
        else if (ch == '>')
            out += "&gt;";
        else if (ch == '"')
            out += "&quot;";
        else if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t' || ch == '\n')
            out += ch; // XML allows no other control characters
    }
    return out;
}

// A number with at most `decimals` decimals and no trailing zeros; a point, whatever
// the C locale says.
void appendNumber(std::string& out, double v, int decimals = 3) {
    // Without this, -0.0002 would print as "-0.000" and be trimmed to "-0".
    if (std::abs(v) < 0.0005) v = 0;
    char buf[40];
    const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string_view text(buf, static_cast<std::size_t>(std::max(n, 0)));
    // The view looks into buf, so it sees the replaced comma too; the search for the point below
    // relies on that.
    for (char& c : buf)
        if (c == ',') c = '.';
    // Zeros are cut only behind a point: "12.500" becomes "12.5" and "12.000" becomes "12", but
    // "100" stays whole.
    if (text.find('.') != std::string_view::npos) {
        while (text.back() == '0') text.remove_suffix(1);
        if (text.back() == '.') text.remove_suffix(1);
    }
    out += text;
}

std::string colourText(const Palette& palette, std::uint8_t colour) {
    const Rgb& rgb = palette[colour];
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
    return buf;
}

class SvgReplay {
public:
    SvgReplay(const Drawing& drawing, const Palette& palette)
        : drawing_(drawing), palette_(palette) {}

    // May be called once, since it moves the text out. The flush after the loop writes the last
    // run, which no change of style has ended.
    std::string body() {
        for (const DrawnItem& item : drawing_.items) std::visit([this](auto& i) { draw(i); }, item);
        flush();
        return std::move(body_);
    }
    // Empty until body() has run, because clipId adds the definitions while elements are written.
    const std::string& clipDefinitions() const { return defs_; }

private:
    // Consecutive items of one kind, colour, width and clip become one path element.
    enum class Kind { none, fill, line, stroke };
    // Equality of all four fields decides whether two neighbouring items share an element.
    // Kind::none means that nothing is pending.
    struct Style {
        Kind kind = Kind::none;
        std::uint8_t colour = 0;
        int width = 1;
        std::optional<ClipRect> clip;
        bool operator==(const Style&) const = default;
    };

    // Must come before anything is added to path_: a new style first writes out the old run, so
    // the shapes keep their painting order.
    void begin(const Style& style) {
        if (style == style_) return;
        flush();
        style_ = style;
    }

    void flush() {
        if (style_.kind == Kind::none || path_.empty()) {
            path_.clear();
            style_ = Style{};
            return;
        }
        openPath(style_, "");
        body_ += " d=\"" + path_ + "\"/>\n";
        path_.clear();
        style_ = Style{};
    }

    // "<path" with the style's attributes and `extra`, not yet closed.
    void openPath(const Style& style, const std::string& extra) {
        const std::string colour = colourText(palette_, style.colour);
        body_ += "<path";
        if (style.clip) body_ += " clip-path=\"url(#" + clipId(*style.clip) + ")\"";
        if (style.kind == Kind::fill) {
            body_ += " fill=\"" + colour + "\"";
        } else {
            body_ += " fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" +
                     std::to_string(style.width) + "\"";
            // Plain lines keep SVG's default butt caps and end exactly at their end points; font
            // strokes get rounded ends and corners.
            if (style.kind == Kind::stroke)
                body_ += " stroke-linecap=\"round\" stroke-linejoin=\"round\"";
        }
        body_ += extra;
    }

    std::string clipId(const ClipRect& clip) {
        auto found = std::find(clips_.begin(), clips_.end(), clip);
        // Taken before push_back, which may invalidate the iterator. For a new clip it equals the
        // old size, the place the clip is about to get.
        const auto index = static_cast<std::size_t>(found - clips_.begin());
        if (found == clips_.end()) {
            clips_.push_back(clip);
            const int left = std::min(clip.left, clip.right),
                      right = std::max(clip.left, clip.right);
            const int top = std::min(clip.top, clip.bottom),
                      bottom = std::max(clip.top, clip.bottom);
            // Both edges belong to the clip, hence the + 1: left 10 and right 19 give width 10.
            defs_ += "<clipPath id=\"c" + std::to_string(index) + "\"><rect x=\"" +
                     std::to_string(left) + "\" y=\"" + std::to_string(top) + "\" width=\"" +
                     std::to_string(right - left + 1) + "\" height=\"" +
                     std::to_string(bottom - top + 1) + "\"/></clipPath>\n";
        }
        return "c" + std::to_string(index);
    }

    void moveTo(std::string& path, double x, double y) {
        path += 'M';
        appendNumber(path, x);
        path += ' ';
        appendNumber(path, y);
    }
    void lineTo(std::string& path, double x, double y) {
        path += 'L';
        appendNumber(path, x);
        path += ' ';
        appendNumber(path, y);
    }
    // With positive sizes every rectangle runs the same way round, so where two in one path
    // overlap, SVG's default nonzero rule still fills them.
    void rectangle(double x, double y, double width, double height) {
        moveTo(path_, x, y);
        path_ += 'h';
        appendNumber(path_, width);
        path_ += 'v';
        appendNumber(path_, height);
        path_ += 'h';
        appendNumber(path_, -width);
        path_ += 'z';
    }

    // Flushed before and after, so the clear is an element of its own even next to bars of its
    // colour. It takes no clip and covers the whole canvas.
    void draw(const DrawnClear& clear) {
        flush();
        begin({Kind::fill, clear.colour, 1, std::nullopt});
        rectangle(0, 0, drawing_.width, drawing_.height);
        flush();
    }

    void draw(const DrawnBar& bar) {
        const BarRectangle r = barRectangle(bar, drawing_.width, drawing_.height);
        // Fills always give width 1, which is not written out, so that width cannot split a run of
        // bars.
        begin({Kind::fill, bar.colour, 1, bar.clip});
        rectangle(r.left, r.top, r.width, r.height);
    }

    void draw(const DrawnLine& line) {
        if (line.pattern == 0) return;
        if (isDot(line)) {
            // A dot becomes a filled unit square, because a line of no length with butt caps would
            // draw nothing.
            if (!dotIsSet(line)) return;
            begin({Kind::fill, line.colour, 1, line.clip});
            rectangle(line.x1, line.y1, 1, 1);
            return;
        }
        const auto segment = visibleSegment(line, drawing_.width, drawing_.height);
        if (!segment) return;
        const Style style{Kind::line, line.colour, line.width, line.clip};
        // All sixteen bits set means a solid line, which needs no dashes and can share a path with
        // its neighbours.
        if (line.pattern == 0xFFFF) {
            begin(style);
            moveTo(path_, segment->x0, segment->y0);
            lineTo(path_, segment->x1, segment->y1);
            return;
        }
        // A patterned line is an element of its own: its dashes start at its phase.
        flush();
        const Dashes d = dashesOf(line.pattern, segment->step);
        const double phase = dashPhase(d, line, *segment);
        std::string extra = " stroke-dasharray=\"";
        for (std::size_t i = 0; i < d.lengths.size(); ++i) {
            if (i > 0) extra += ' ';
            appendNumber(extra, d.lengths[i]);
        }
        extra += "\" stroke-dashoffset=\"";
        appendNumber(extra, phase);
        extra += "\"";
        // Written straight to body_ with a path of its own. The flush above left no pending style,
        // so the next item starts a new element even if its style is the same.
        openPath(style, extra);
        std::string path;
        moveTo(path, segment->x0, segment->y0);
        lineTo(path, segment->x1, segment->y1);
        body_ += " d=\"" + path + "\"/>\n";
    }

    // Each stroke starts with its own move, so many strokes can share one path without being
    // joined to each other.
    void draw(const DrawnStroke& stroke) {
        if (stroke.points.empty()) return;
        begin({Kind::stroke, stroke.colour, 1, stroke.clip});
        moveTo(path_, stroke.points.front().x, stroke.points.front().y);
        // A single point gets a line back to itself, which the round caps show as a dot.
        if (stroke.points.size() == 1)
            lineTo(path_, stroke.points.front().x, stroke.points.front().y);
        for (std::size_t i = 1; i < stroke.points.size(); ++i)
            lineTo(path_, stroke.points[i].x, stroke.points[i].y);
    }

    const Drawing& drawing_;
    const Palette& palette_;
    std::string body_, defs_, path_;
    std::vector<ClipRect> clips_;
    Style style_;
};

} // namespace

std::string writeSvg(const Drawing& drawing, const Palette& palette, const DocumentInfo& info) {
    const double width = drawing.width, height = width * kScreenAspect;
    SvgReplay replay(drawing, palette);
    const std::string body = replay.body();
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    appendNumber(svg, width);
    svg += "pt\" height=\"";
    appendNumber(svg, height);
    svg += "pt\" viewBox=\"0 0 ";
    appendNumber(svg, width);
    svg += ' ';
    appendNumber(svg, height);
    svg += "\">\n<title>" + escaped(info.title) + "</title>\n<desc>" + escaped(info.subject) +
           "\n" + escaped(info.keywords) + "</desc>\n<metadata>\n" +
           "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n<rdf:Description>\n<dc:title>" +
           escaped(info.title) + "</dc:title>\n<dc:description>" + escaped(info.subject) +
           "</dc:description>\n<dc:subject>" + escaped(info.keywords) +
           "</dc:subject>\n<dc:creator>" + escaped(info.creator) + "</dc:creator>\n<dc:date>" +
           escaped(info.date) + "</dc:date>\n</rdf:Description>\n</rdf:RDF>\n</metadata>\n";
    // These rectangles are in canvas pixels. A clip path is measured in the coordinates of the
    // element that uses it, so the scale of the group below applies to them as well.
    svg += "<defs>\n<clipPath id=\"picture\"><rect width=\"" + std::to_string(drawing.width) +
           "\" height=\"" + std::to_string(drawing.height) + "\"/></clipPath>\n" +
           replay.clipDefinitions() + "</defs>\n";
    // Canvas pixels to the 4:3 picture: the rows are stretched, as on the screen.
    svg += "<g clip-path=\"url(#picture)\" transform=\"scale(";
    appendNumber(svg, width / drawing.width);
    svg += ' ';
    // Nine decimals keep the last row in place: 350 rows stretched to 480 need 1.371428571, while
    // 1.371 would end at 479.85.
    appendNumber(svg, height / drawing.height, 9);
    svg += ")\">\n" + body + "</g>\n</svg>\n";
    return svg;
}

} // namespace tolv::draw
