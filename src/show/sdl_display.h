#pragma once
// The graph screen in an SDL2 window titled "Tolv", in the screen's 4:3 shape where
// twice its width fits the display (else its 640 x 350 pixels). The window may be
// resized: the drawing is drawn again, anti-aliased, at the largest 4:3 size that
// fits it, down to 640 x 480; below that, and for a canvas without its drawing, the
// canvas is shown by the largest whole factor that fits. Keys: F5, F6 (and the other
// function keys and arrows) as extended keys, Enter and the keypad's Enter, "+" and
// "-" of the main keys and the keypad, other characters as their code page 866 byte.
// Closing the window reads as Enter. The only file of the project that includes SDL.h
// is sdl_display.cpp, and the library itself is loaded only when a window is opened.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "os/result.h"
#include "show/display.h"

namespace tolv::show {

class SdlDisplay : public Display {
public:
    // The SDL2 library, loaded when the first window is opened.
    static constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

    // Opens the window; a failure with the reason when SDL is missing, cannot start,
    // finds no window system that shows its windows, or cannot make the window.
    static os::Result<std::unique_ptr<SdlDisplay>> open();
    // The same with SDL loaded from another library file (tests use a missing one);
    // `connected` is called once SDL has its connection to the window system.
    static os::Result<std::unique_ptr<SdlDisplay>>
    open(const std::string& libraryName, const std::function<void()>& connected = {});
    ~SdlDisplay() override;

    std::string name() const override { return "sdl"; }
    void show(const draw::Canvas& canvas, const draw::Palette& palette) override;
    void showDrawing(const draw::Canvas& canvas, const draw::Drawing& drawing,
                     const draw::Palette& palette) override;
    int readKey() override;
    void discardKeys() override;
    // The next key when one comes within `timeoutMs`; Enter once the window is closed.
    std::optional<int> readKeyWithin(int timeoutMs);
    bool closed() const;

    std::string windowTitle() const;
    int scale() const;

    // For tests: puts into SDL's event queue what the window would receive when the
    // user presses the key or closes the window.
    enum class SimulatedInput {
        enter,
        keypadEnter,
        f5,
        f6,
        plus,
        keypadPlus,
        minus,
        keypadMinus,
        close
    };
    void simulate(SimulatedInput input);
    // For tests: the colour the window shows at the centre of canvas pixel (x, y), read back from
    // the renderer; nothing before the first show().
    std::optional<draw::Rgb> shownPixel(int x, int y);
    // For tests: where the picture stands in the window, in its pixels.
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Area&) const = default;
    };
    Area shownArea() const;

private:
    struct Impl;
    explicit SdlDisplay(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace tolv::show
