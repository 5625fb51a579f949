/*
 * Turns drawing calls into canvas pixels and, while a Drawing is attached with record, also notes
 * each primitive so that replay can repeat it. Lines and glyph strokes go through drawLine, which
 * applies pattern and clip; bars are clipped here and filled by the canvas. drawLine itself
 * records nothing: its callers do, which lets text be kept as strokes instead of lines. Colour,
 * clip, line pattern and text style are shared state read at the moment of each call, so they must
 * be set before the drawing they affect.
 */
#include "draw/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace tolv::draw {

namespace {

// floor(a / b) for b > 0.
__int128 floorDiv(__int128 a, __int128 b) {
    // Integer division truncates toward zero, which is one too high for a negative inexact
    // quotient: -7 / 2 gives -3 and is corrected to -4.
    __int128 q = a / b;
    if ((a % b != 0) && (a < 0)) --q;
    return q;
}

} // namespace

std::uint16_t patternOf(LineStyle style, std::uint16_t user) {
    switch (style) {
    case LineStyle::solid:
        return LinePatterns::solid;
    case LineStyle::dashed:
        return LinePatterns::dashed;
    case LineStyle::dotted:
        return LinePatterns::dotted;
    case LineStyle::dashDot:
        return LinePatterns::dashDot;
    case LineStyle::dashDotDot:
        return LinePatterns::dashDotDot;
    case LineStyle::longDash:
        return LinePatterns::longDash;
    case LineStyle::userPattern:
        return user;
    }
    return LinePatterns::solid;
}

Graphics::Graphics(Canvas& canvas, const FontRegistry& fonts) : canvas_(canvas), fonts_(fonts) {}

void Graphics::record(Drawing* drawing) {
    // Only the pointer is kept, so the Drawing must outlive its recording; null stops recording.
    // Items already in it stay, and new ones follow them.
    drawing_ = drawing;
    if (drawing_ == nullptr) return;
    drawing_->width = canvas_.width();
    drawing_->height = canvas_.height();
}

void Graphics::recordLine(int x1, int y1, int x2, int y2, long long phase) {
    if (drawing_)
        drawing_->items.push_back(DrawnLine{x1, y1, x2, y2, colour_, pattern_, phase, 1, clip_});
}

void Graphics::replay(const Drawing& drawing) {
    Drawing* recording = drawing_;
    const std::uint8_t colour = colour_, fill = fillColour_;
    const std::optional<ClipRect> clip = clip_;
    // Recording is off during the replay because bar records by itself; if the drawing replayed
    // were the one being recorded, growing its items would invalidate this loop. The line pattern
    // and the position need no saving: drawLine takes the pattern as an argument, and nothing here
    // moves the position.
    drawing_ = nullptr;
    for (const DrawnItem& item : drawing.items) {
        if (const auto* c = std::get_if<DrawnClear>(&item)) {
            canvas_.clear(c->colour);
        } else if (const auto* l = std::get_if<DrawnLine>(&item)) {
            colour_ = l->colour;
            clip_ = l->clip;
            drawLine(l->x1, l->y1, l->x2, l->y2, l->pattern, l->phase);
        } else if (const auto* b = std::get_if<DrawnBar>(&item)) {
            fillColour_ = b->colour;
            clip_ = b->clip;
            bar(b->left, b->top, b->right, b->bottom);
        } else if (const auto* s = std::get_if<DrawnStroke>(&item)) {
            colour_ = s->colour;
            clip_ = s->clip;
            // As text is drawn: points rounded down, a dot for a lone point.
            Point last{};
            for (std::size_t i = 0; i < s->points.size(); ++i) {
                const Point here{static_cast<int>(std::floor(s->points[i].x)),
                                 static_cast<int>(std::floor(s->points[i].y))};
                if (i == 0)
                    putPixel(here.x, here.y);
                else
                    drawLine(last.x, last.y, here.x, here.y, 0xFFFF);
                last = here;
            }
        }
    }
    drawing_ = recording;
    colour_ = colour;
    fillColour_ = fill;
    clip_ = clip;
}

void Graphics::clearDevice() {
    canvas_.clear(0);
    // What was drawn before is all covered: the record starts again, so that a
    // picture drawn again and again does not grow.
    if (drawing_) {
        drawing_->items.assign(1, DrawnClear{0});
        drawing_->labels.clear();
    }
    position_ = {0, 0};
}

void Graphics::setLineStyle(LineStyle style, std::uint16_t pattern) {
    style_ = style;
    pattern_ = patternOf(style, pattern);
}

void Graphics::setFillStyle(FillStyle style, std::uint8_t colour) {
    // The empty style paints with colour 0, so a bar then erases what lies under it instead of
    // leaving it visible.
    fillColour_ = style == FillStyle::empty ? 0 : (colour & 0x0F);
}

void Graphics::line(int x1, int y1, int x2, int y2) {
    drawLine(x1, y1, x2, y2, pattern_);
    recordLine(x1, y1, x2, y2, 0);
}

void Graphics::lineTo(int x, int y) {
    drawLine(position_.x, position_.y, x, y, pattern_);
    recordLine(position_.x, position_.y, x, y, 0);
    position_ = {x, y};
}

void Graphics::polyline(std::span<const Point> points) {
    // No points leave the position alone; a single point draws nothing but still moves the
    // position there.
    if (points.empty()) return;
    long long phase = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point a = points[i - 1], b = points[i];
        // The shared end point belongs to the next segment's first step, so the
        // pattern neither repeats nor skips a pixel there.
        recordLine(a.x, a.y, b.x, b.y, phase);
        // drawLine returns its pixel count, including pixels clipped or skipped by the pattern. A
        // first segment of 10 steps returns 11 and makes the phase 10, so the next segment starts
        // with bit 10, the same one its shared pixel was just tested against.
        phase += drawLine(a.x, a.y, b.x, b.y, pattern_, phase) - 1;
    }
    position_ = points.back();
}

void Graphics::bar(int left, int top, int right, int bottom) {
    if (drawing_) drawing_->items.push_back(DrawnBar{left, top, right, bottom, fillColour_, clip_});
    if (clip_) {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
        left = std::max(left, clip_->left);
        top = std::max(top, clip_->top);
        right = std::min(right, clip_->right);
        bottom = std::min(bottom, clip_->bottom);
        // Must stop here, since fillRect swaps reversed corners: with clip columns 10..20 and a
        // bar at 30..40, left is 30 and right 20, and fillRect would paint columns 20..30.
        if (left > right || top > bottom) return;
    }
    canvas_.fillRect(left, top, right, bottom, fillColour_);
}

bool Graphics::inside(long long x, long long y) const {
    if (x < 0 || y < 0 || x >= canvas_.width() || y >= canvas_.height()) return false;
    return !clip_ ||
           (x >= clip_->left && x <= clip_->right && y >= clip_->top && y <= clip_->bottom);
}

void Graphics::putPixel(int x, int y) {
    if (inside(x, y)) canvas_.put(x, y, colour_);
}

long long Graphics::drawLine(int x1, int y1, int x2, int y2, std::uint16_t pattern,
                             long long phase) {
    // Pixel k of n + 1 steps along the major axis; the minor coordinate is
    // k * dMinor / n rounded, halves away from the start. Only the steps whose major
    // coordinate lies on the canvas are visited, so far-away end points cost nothing.
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    // The longer side sets the number of steps, so each step moves one pixel along it and the line
    // has no gaps.
    const long long n = xMajor ? std::llabs(dx) : std::llabs(dy);
    const long long dMinor = xMajor ? std::llabs(dy) : std::llabs(dx);
    const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long major0 = xMajor ? x1 : y1;
    const long long minor0 = xMajor ? y1 : x1;
    const long long limit = (xMajor ? canvas_.width() : canvas_.height()) - 1;

    // Steps k with 0 <= major0 + majorStep * k <= limit.
    long long kLo = 0, kHi = n;
    if (majorStep > 0) {
        // From x1 = -5 going right on a 640-pixel canvas, kLo is 5 and kHi at most 644. k still
        // counts from the true start, so slope and pattern are the same as for the unclipped line.
        kLo = std::max(kLo, -major0);
        kHi = std::min(kHi, limit - major0);
    } else {
        kLo = std::max(kLo, major0 - limit);
        kHi = std::min(kHi, major0);
    }
    for (long long k = kLo; k <= kHi; ++k) {
        // Step 0 at phase 0 tests bit 15, and the pattern repeats every 16 steps.
        if (((pattern >> (15 - ((k + phase) & 15))) & 1) == 0) continue;
        long long minor = minor0;
        // A line of one point has n = 0 and must skip the division. Otherwise, from (0, 0) to (4,
        // 2), n is 4 and dMinor 2, so y runs 0, 1, 1, 2, 2. The product can pass 64 bits when the
        // end points are far apart, hence the 128-bit arithmetic.
        if (n > 0)
            minor += minorStep *
                     static_cast<long long>(floorDiv(static_cast<__int128>(2) * k * dMinor + n,
                                                     2 * static_cast<__int128>(n)));
        const long long major = major0 + majorStep * k;
        const long long x = xMajor ? major : minor;
        const long long y = xMajor ? minor : major;
        if (!inside(x, y)) continue;
        canvas_.put(static_cast<int>(x), static_cast<int>(y), colour_);
    }
    return n + 1;
}

bool Graphics::setTextStyle(int font, TextDirection /*direction*/, int size) {
    // An unknown font number leaves the previous style fully in force.
    if (fonts_.font(font) == nullptr) return false;
    font_ = font;
    charSize_ = std::clamp(size, 0, 10);
    return true;
}

void Graphics::setUserCharSize(int multX, int divX, int multY, int divY) {
    // A zero or negative factor rejects the whole call, which also keeps the divisions in scaleX
    // and scaleY from dividing by zero.
    if (multX <= 0 || divX <= 0 || multY <= 0 || divY <= 0) return;
    multX_ = multX;
    divX_ = divX;
    multY_ = multY;
    divY_ = divY;
}

double Graphics::scaleX() const {
    const StrokeFont* font = currentFont();
    if (font == nullptr) return 0;
    // Size 4 is the font's natural size and 8 doubles it; size 0 switches to the factors from
    // setUserCharSize.
    const double factor = charSize_ == 0 ? static_cast<double>(multX_) / divX_ : charSize_ / 4.0;
    return font->unitPixels() * factor;
}

double Graphics::scaleY() const {
    const StrokeFont* font = currentFont();
    if (font == nullptr) return 0;
    const double factor = charSize_ == 0 ? static_cast<double>(multY_) / divY_ : charSize_ / 4.0;
    return font->unitPixels() * factor;
}

// Adds up the advances in font units and scales once, so rounding errors don't build up from glyph
// to glyph. Characters the font lacks count as '?', as in drawText; the two must agree or the ink
// would not fit the width. The tiny amount subtracted before rounding up keeps floating-point
// noise above a whole number from adding a pixel.
int Graphics::textWidth(std::string_view cp866) const {
    const StrokeFont* font = currentFont();
    if (font == nullptr) return 0;
    long long units = 0;
    for (unsigned char c : cp866) {
        const StrokeFont::Glyph* g = font->glyph(c);
        if (g == nullptr) g = font->glyph('?');
        if (g != nullptr) units += g->advance;
    }
    // Rounded up: glyph ink stays left of the advance, so the ink ends inside.
    return static_cast<int>(std::ceil(static_cast<double>(units) * scaleX() - 1e-9));
}

int Graphics::textHeight(std::string_view /*cp866*/) const {
    const StrokeFont* font = currentFont();
    if (font == nullptr) return 0;
    // The lowest point lands on the rounded-down row, and rows count from 0: 25 units at scale 0.5
    // reach row 12, so the height is 13.
    return static_cast<int>(std::floor((font->ascent() + font->descent()) * scaleY())) + 1;
}

int Graphics::drawText(int x, int y, std::string_view cp866) {
    const StrokeFont* font = currentFont();
    if (font == nullptr) return 0;
    const double sx = scaleX(), sy = scaleY();
    // Point positions are rounded down, so that ink at the last unit of the box stays
    // inside the box that textWidth and textHeight give.
    auto toX = [&](long long units) { return x + static_cast<int>(std::floor(units * sx)); };
    auto toY = [&](int units) {
        return y + static_cast<int>(std::floor((font->ascent() + units) * sy));
    };
    long long pen = 0;
    // The number advances even when nothing is recorded; every stroke of this text carries it.
    ++texts_;
    if (drawing_) drawing_->labels.push_back({x, y, colour_, std::string(cp866)});
    for (unsigned char c : cp866) {
        const StrokeFont::Glyph* g = font->glyph(c);
        if (g == nullptr) g = font->glyph('?');
        if (g == nullptr) continue;
        bool penDown = false;
        Point last{};
        DrawnStroke stroke{{}, colour_, clip_, texts_};
        auto keepStroke = [&] {
            // Stores a copy and empties only the points, so the next stroke of the glyph keeps the
            // same colour, clip and text number.
            if (drawing_ && !stroke.points.empty()) drawing_->items.push_back(stroke);
            stroke.points.clear();
        };
        for (const StrokeFont::Point& p : g->points) {
            if (p.liftsPen()) {
                penDown = false;
                keepStroke();
                continue;
            }
            const Point here{toX(pen + p.x), toY(p.y)};
            if (penDown)
                drawLine(last.x, last.y, here.x, here.y, 0xFFFF);
            else
                putPixel(here.x, here.y); // a stroke of one point is a dot
            // The position is recorded before rounding, so that a scaled replay keeps the glyph's
            // shape; replay rounds it down for the canvas.
            if (drawing_)
                stroke.points.push_back({x + (pen + p.x) * sx, y + (font->ascent() + p.y) * sy});
            last = here;
            penDown = true;
        }
        // A glyph's last stroke may end without a pen lift, so it is stored here.
        keepStroke();
        pen += g->advance;
    }
    return textWidth(cp866);
}

void Graphics::outTextXY(int x, int y, std::string_view cp866) {
    drawText(x, y, cp866);
}

void Graphics::outText(std::string_view cp866) {
    // Only x moves, by the width of the text, so the next call continues on the same line;
    // outTextXY leaves the position alone.
    position_.x += drawText(position_.x, position_.y, cp866);
}

} // namespace tolv::draw
