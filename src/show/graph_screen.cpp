#include "show/graph_screen.h"

#include "show/display_chooser.h"

namespace tolv::show {

GraphScreen::Opened GraphScreen::open(const std::filesystem::path& driverDir,
                                      const draw::FontRegistry& fonts,
                                      std::unique_ptr<Display> display) {
    Opened result;
    auto driver = draw::DriverFile::find(driverDir);
    if (!driver) {
        result.error = driver.why();
        return result;
    }
    if (!display) {
        auto chosen = DisplayChooser::open();
        if (!chosen.display) {
            result.error = chosen.error;
            return result;
        }
        display = std::move(chosen.display);
    }
    result.screen.reset(new GraphScreen(std::move(*driver), fonts, std::move(display)));
    return result;
}

GraphScreen::GraphScreen(draw::DriverFile driver, const draw::FontRegistry& fonts,
                         std::unique_ptr<Display> display)
    : driver_(std::move(driver)), canvas_(driver_.width(), driver_.height()),
      graphics_(canvas_, fonts), display_(std::move(display)) {
    graphics_.record(&drawing_);
}

} // namespace tolv::show
