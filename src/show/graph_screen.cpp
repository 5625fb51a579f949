/*
 * Builds the graph screen in a fixed order: driver file first, then the display, then the canvas
 * and graphics sized from the driver.
 */
#include "show/graph_screen.h"

#include "show/display_chooser.h"

namespace tolv::show {

os::Result<std::unique_ptr<GraphScreen>> GraphScreen::open(const std::filesystem::path& driverDir,
                                                           const draw::FontRegistry& fonts,
                                                           std::unique_ptr<Display> display) {
    // Looked up before any display opens, so a missing driver file fails without a window or
    // terminal being touched.
    auto driver = draw::DriverFile::find(driverDir);
    if (!driver) return driver.failure();
    if (!display) {
        auto chosen = DisplayChooser::open();
        if (!chosen) return chosen.failure();
        display = *std::move(chosen);
    }
    return std::unique_ptr<GraphScreen>(
        new GraphScreen(std::move(*driver), fonts, std::move(display)));
}

GraphScreen::GraphScreen(draw::DriverFile driver, const draw::FontRegistry& fonts,
                         std::unique_ptr<Display> display)
    : driver_(std::move(driver)), canvas_(driver_.width(), driver_.height()),
      graphics_(canvas_, fonts), display_(std::move(display)) {
    // Hands over the address of a member, so the screen must stay where it was built; open()
    // returns it by pointer.
    graphics_.record(&drawing_);
}

} // namespace tolv::show
