#pragma once
// The graph screen as a plot uses it, from opening to closing: the driver file gives
// the mode and the palette, a display shows the 640 x 350 canvas, and Graphics draws
// into it.
//
//     auto opened = GraphScreen::open(driverDir, fonts);     // or with a PngDisplay
//     if (!opened) { report(opened.why()); return; }
//     std::unique_ptr<GraphScreen> screen = *std::move(opened);
//     Graphics& g = screen->graphics();
//     ... draw ...; screen->show();
//     screen->discardKeys();
//     int code = screen->readKey();                          // 0, then 63 for F5
//     screen.reset();                                        // closes the display
#include <filesystem>
#include <memory>
#include <string>

#include "draw/canvas.h"
#include "draw/driver_file.h"
#include "draw/font_registry.h"
#include "draw/graphics.h"
#include "os/result.h"
#include "show/display.h"

namespace tolv::show {

class GraphScreen {
public:
    // Reads the driver file from `driverDir` (then the current directory) and opens
    // `display`, or the display DisplayChooser picks when it is nullptr.
    static os::Result<std::unique_ptr<GraphScreen>>
    open(const std::filesystem::path& driverDir, const draw::FontRegistry& fonts,
         std::unique_ptr<Display> display = nullptr);

    draw::Graphics& graphics() { return graphics_; }
    draw::Canvas& canvas() { return canvas_; }
    const draw::Palette& palette() const { return driver_.palette(); }
    Display& display() { return *display_; }

    void show() { display_->showDrawing(canvas_, drawing_, driver_.palette()); }
    // What the graphics drew since the screen was last cleared.
    const draw::Drawing& drawing() const { return drawing_; }
    int readKey() { return display_->readKey(); }
    void discardKeys() { display_->discardKeys(); }
    void setKeyHelp(const std::string& cp866) { display_->setKeyHelp(cp866); }

private:
    GraphScreen(draw::DriverFile driver, const draw::FontRegistry& fonts,
                std::unique_ptr<Display> display);

    draw::DriverFile driver_;
    draw::Canvas canvas_;
    draw::Drawing drawing_;
    draw::Graphics graphics_;
    std::unique_ptr<Display> display_;
};

} // namespace tolv::show
