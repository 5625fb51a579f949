#pragma once
// The drawing state of the graph screen and the operations the plots draw with.
// Every operation draws into the canvas given at construction, in its pixel
// coordinates (origin top left, x to the right, y downward); nothing is shown until a
// Display shows the canvas.
//
//     Canvas canvas;
//     Graphics g(canvas, fonts);
//     g.setFillStyle(FillStyle::solid, 15);
//     g.bar(51, 10, 52, 279);                       // both corners filled
//     g.setColor(15);
//     g.line(51, 34, 550, 34);                      // both end points drawn
//     g.setLineStyle(LineStyle::userPattern, 0xE0E0);
//     g.lineTo(561, 128);                           // dashed, from the current position
//     g.setTextStyle(font, TextDirection::horizontal, 0);
//     g.setUserCharSize(12, 7, 6, 5);
//     g.outTextXY(90, 5, title);                    // code page 866 bytes, left/top
//
// Lines: every pixel from the first end point to the second is set, both included,
// one pixel per step along the longer axis (Bresenham's rule: the other coordinate is
// the exact one rounded, halves away from the start). A user pattern is 16 bits
// walked along the line's pixels from its first end point, high bit first, starting
// again with each line; a set bit draws the pixel in the current colour, a clear bit
// leaves it. Pixels outside the canvas are dropped, however far away the end points.
// The named styles are fixed patterns (LinePatterns below). A polyline walks one
// pattern on along all its segments, so a dashed curve of many short segments still
// shows its dashes.
//
// Clipping: with a clip rectangle set, lines, polylines, bars and text set no pixel
// outside it (both corners inside); the current position is not affected.
//
// Text: justified left and top, horizontal. The top of the font's text box is at y
// and the pen starts at x; each character advances the pen by its glyph's width.
// outText starts at the current position and leaves it after the text; outTextXY does
// not move it. Glyph strokes are always solid, whatever the line style. A byte the
// font has no glyph for is drawn as '?'. Sizes: see StrokeFont. Without a registered
// font selected, text draws nothing and measures 0.
//
// With a Drawing attached (record), every primitive is also written into it with the
// state it was drawn in, so that the same picture can be replayed at any size.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "draw/canvas.h"
#include "draw/drawing.h"
#include "draw/font_registry.h"

namespace tolv::draw {

enum class LineStyle { solid, dashed, dotted, dashDot, dashDotDot, longDash, userPattern };

// The 16-bit pattern of each named line style, high bit first.
namespace LinePatterns {
inline constexpr std::uint16_t solid = 0xFFFF;
inline constexpr std::uint16_t dashed = 0xFFC0;     // ten on, six off
inline constexpr std::uint16_t dotted = 0xCCCC;     // two on, two off
inline constexpr std::uint16_t dashDot = 0xFE18;    // seven on, three off, two on, three off
inline constexpr std::uint16_t dashDotDot = 0xF8A8; // five on, then three dots
inline constexpr std::uint16_t longDash = 0xFFF0;   // twelve on, four off
} // namespace LinePatterns

// The pattern of a style; `user` for LineStyle::userPattern.
std::uint16_t patternOf(LineStyle style, std::uint16_t user = 0xFFFF);

enum class FillStyle { empty, solid }; // empty fills with the background, colour 0
enum class TextDirection { horizontal };

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

class Graphics {
public:
    // Both must outlive this object.
    Graphics(Canvas& canvas, const FontRegistry& fonts);

    Canvas& canvas() { return canvas_; }
    const FontRegistry& fonts() const { return fonts_; }
    const Canvas& canvas() const { return canvas_; }

    // From now on every primitive is also recorded into `drawing` (nullptr: no more),
    // which must outlive the recording; its size becomes the canvas's.
    void record(Drawing* drawing);

    // Draws a recorded drawing on the canvas by the same pixel rules it was recorded
    // with, so that a drawing of the same size gives the same pixels (a drawing whose
    // colours were changed, the same pixels in those colours). Neither recorded nor
    // changing the drawing state.
    void replay(const Drawing& drawing);

    // Fills the canvas with colour 0 and puts the current position at (0, 0).
    void clearDevice();

    void setColor(std::uint8_t colour) { colour_ = colour & 0x0F; }
    std::uint8_t color() const { return colour_; }
    // `pattern` is used with LineStyle::userPattern only; normal width always.
    void setLineStyle(LineStyle style, std::uint16_t pattern = 0xFFFF);
    LineStyle lineStyle() const { return style_; }
    std::uint16_t linePattern() const { return pattern_; }
    // Drawing is kept inside `rect` until clearClip().
    void setClip(ClipRect rect) { clip_ = rect; }
    void clearClip() { clip_.reset(); }
    const std::optional<ClipRect>& clip() const { return clip_; }
    void setFillStyle(FillStyle style, std::uint8_t colour);

    void moveTo(int x, int y) { position_ = {x, y}; }
    Point currentPosition() const { return position_; }

    // A line in the current colour and line style; the current position is unchanged.
    void line(int x1, int y1, int x2, int y2);
    // A line from the current position to (x, y), which becomes the current position.
    void lineTo(int x, int y);
    // Lines through the points in order in the current colour and line style, the
    // pattern going on from one segment to the next; the current position becomes the
    // last point. One point draws nothing; none leaves everything as it is.
    void polyline(std::span<const Point> points);
    // A rectangle filled in the fill style, all four corners included; no outline.
    void bar(int left, int top, int right, int bottom);

    // `font` is a number from the FontRegistry; an unknown number keeps the previous
    // style and returns false. `size` 1..10 scales the font by size / 4; size 0
    // selects the user character size set by setUserCharSize.
    bool setTextStyle(int font, TextDirection direction, int size);
    // Scales of the user character size: multX / divX across, multY / divY down.
    // A zero or negative part leaves the previous ratios.
    void setUserCharSize(int multX, int divX, int multY, int divY);

    void outTextXY(int x, int y, std::string_view cp866);
    void outText(std::string_view cp866);

    // Width of the text in pixels: the pen's advance over all its characters.
    int textWidth(std::string_view cp866) const;
    // Height of the font's text box in pixels (top to the bottom of the descenders).
    int textHeight(std::string_view cp866) const;

private:
    const StrokeFont* currentFont() const { return fonts_.font(font_); }
    double scaleX() const;
    double scaleY() const;
    // Draws the text with its box top-left at (x, y); returns the pen advance.
    int drawText(int x, int y, std::string_view cp866);
    // Returns the pixels walked, so that a polyline can go on with the pattern.
    long long drawLine(int x1, int y1, int x2, int y2, std::uint16_t pattern, long long phase = 0);
    void putPixel(int x, int y);
    bool inside(long long x, long long y) const;
    void recordLine(int x1, int y1, int x2, int y2, long long phase);

    Canvas& canvas_;
    const FontRegistry& fonts_;
    Drawing* drawing_ = nullptr;
    std::uint8_t colour_ = 15;
    std::uint16_t pattern_ = 0xFFFF;
    LineStyle style_ = LineStyle::solid;
    std::optional<ClipRect> clip_;
    std::uint8_t fillColour_ = 15;
    Point position_{};
    int font_ = FontRegistry::kNoFont;
    int texts_ = 0; // texts recorded
    int charSize_ = 1;
    int multX_ = 1, divX_ = 1, multY_ = 1, divY_ = 1;
};

} // namespace tolv::draw
