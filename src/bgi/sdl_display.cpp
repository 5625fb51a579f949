/*
 * Shows the graph screen in an SDL2 window and turns SDL events into key codes. show() converts
 * the canvas into a texture, which present() can draw again at any time without the canvas.
 * readKey() runs the event loop: handle() passes key and text events on, these fill the key queue,
 * and readKey() takes codes from it. Events are therefore processed, and an uncovered window
 * repainted, only while readKey() waits. Closing the window is remembered and read as Enter from
 * then on.
 */
#include "bgi/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "bgi/key_codes.h"
#include "text/cp866.h"

namespace tolv::bgi {

// Owns the SDL objects and one start of the video subsystem. It must be created only after
// SDL_InitSubSystem() succeeded, since its destructor undoes that call.
struct SdlDisplay::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    int scale = 1;
    bool closed = false;
    // The keypad's "+" and "-" also arrive as text; that text is not a second key.
    char keypadText = 0;
    KeyCodes keys;

    // The texture belongs to the renderer and the renderer to the window, so they go in that
    // order, before video stops. Null members are skipped, which lets open() give up halfway.
    ~Impl() {
        if (texture != nullptr) SDL_DestroyTexture(texture);
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Clears to black first because the picture may not cover the window. Before the first show()
    // there is no texture and nothing is drawn.
    void present() {
        if (texture == nullptr) return;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_Rect target{0, 0, textureWidth * scale, textureHeight * scale};
        SDL_RenderCopy(renderer, texture, nullptr, &target);
        SDL_RenderPresent(renderer);
    }

    // Handles only keys that have no usable text, plus the keypad signs. Other keys fall through
    // to default and arrive through onText(), where the keyboard layout and Shift are already
    // applied.
    void onKeyDown(const SDL_Keysym& keysym) {
        // A new key ends the wait for keypad text, so a "+" typed later on the main keyboard is
        // not swallowed.
        keypadText = 0;
        const SDL_Keycode k = keysym.sym;
        // The codes follow each other on both sides: F5 is SDLK_F1 + 4 and becomes key::f1 + 4.
        if (k >= SDLK_F1 && k <= SDLK_F10) return keys.pushExtended(key::f1 + (k - SDLK_F1));
        switch (k) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return keys.push(key::enter);
        case SDLK_ESCAPE:
            return keys.push(key::escape);
        case SDLK_BACKSPACE:
            return keys.push(8);
        case SDLK_TAB:
            return keys.push(9);
        case SDLK_KP_PLUS:
            keypadText = '+';
            return keys.push(key::plus);
        case SDLK_KP_MINUS:
            keypadText = '-';
            return keys.push(key::minus);
        case SDLK_UP:
            return keys.pushExtended(key::up);
        case SDLK_DOWN:
            return keys.pushExtended(key::down);
        case SDLK_LEFT:
            return keys.pushExtended(key::left);
        case SDLK_RIGHT:
            return keys.pushExtended(key::right);
        default:
            return;
        }
    }

    void onText(const char* utf8) {
        std::string_view rest(utf8);
        while (!rest.empty()) {
            const char32_t cp = text::popUtf8(rest);
            // Drops the text of a keypad sign once; its key code was queued by onKeyDown().
            if (keypadText != 0 && cp == static_cast<unsigned char>(keypadText)) {
                keypadText = 0;
                continue;
            }
            const unsigned char byte = text::unicodeToCp866(cp, 0);
            // Control codes are left out, as Enter, Tab and the like come from onKeyDown(); a
            // result of 0 is dropped too.
            if (byte >= 0x20) keys.push(byte);
        }
    }

    // Handles one event; false when it closes the window.
    bool handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                present();
            return true;
        case SDL_KEYDOWN:
            onKeyDown(e.key.keysym);
            return true;
        case SDL_TEXTINPUT:
            onText(e.text.text);
            return true;
        default:
            return true;
        }
    }
};

// On each failure the SDL message is copied into error before impl is destroyed, as the clean-up
// makes further SDL calls.
std::unique_ptr<SdlDisplay> SdlDisplay::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL cannot start: ") + SDL_GetError();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    SDL_Rect usable{0, 0, 640, 350};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    // The largest whole factor that fits both ways, at least 1: 1920 x 1040 gives min(3, 2) = 2
    // and a window of 1280 x 700.
    impl->scale = std::max(1, std::min(usable.w / 640, usable.h / 350));
    impl->window = SDL_CreateWindow("Tolv", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    640 * impl->scale, 350 * impl->scale, SDL_WINDOW_SHOWN);
    if (impl->window == nullptr) {
        error = std::string("SDL cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads this hint when a texture is created, so it has to be set before the first show().
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0"); // whole pixels, no smoothing
    impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED);
    // Without an accelerated renderer the software one is tried before giving up.
    if (impl->renderer == nullptr)
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (impl->renderer == nullptr) {
        error = std::string("SDL cannot draw in its window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_StartTextInput();
    return std::unique_ptr<SdlDisplay>(new SdlDisplay(std::move(impl)));
}

SdlDisplay::SdlDisplay(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlDisplay::~SdlDisplay() = default;

std::string SdlDisplay::windowTitle() const {
    return SDL_GetWindowTitle(impl_->window);
}

int SdlDisplay::scale() const {
    return impl_->scale;
}

void SdlDisplay::show(const Canvas& canvas, const Palette& palette) {
    Impl& d = *impl_;
    // The texture is kept between calls and replaced only when the canvas changes size. After a
    // failed creation it is null, so the next call tries again.
    if (d.texture == nullptr || d.textureWidth != canvas.width() ||
        d.textureHeight != canvas.height()) {
        if (d.texture != nullptr) SDL_DestroyTexture(d.texture);
        d.texture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_RGB888,
                                      SDL_TEXTUREACCESS_STREAMING, canvas.width(), canvas.height());
        d.textureWidth = canvas.width();
        d.textureHeight = canvas.height();
        if (d.texture == nullptr) return;
    }
    std::uint32_t rgb[Palette::kColours];
    // Packs each palette entry once as 0xRRGGBB, the layout of the texture, so that the pixel loop
    // is a plain lookup.
    for (int c = 0; c < Palette::kColours; ++c)
        rgb[c] = (static_cast<std::uint32_t>(palette[c].red) << 16) |
                 (static_cast<std::uint32_t>(palette[c].green) << 8) | palette[c].blue;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(d.texture, nullptr, &pixels, &pitch) != 0) return;
    const auto& source = canvas.pixels();
    for (int y = 0; y < canvas.height(); ++y) {
        // Rows are pitch bytes apart, which may be more than width * 4, so each row start is
        // computed in bytes.
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
        for (int x = 0; x < canvas.width(); ++x)
            row[x] = rgb[source[static_cast<std::size_t>(y) * canvas.width() + x]];
    }
    SDL_UnlockTexture(d.texture);
    d.present();
}

int SdlDisplay::readKey() {
    Impl& d = *impl_;
    // Queued keys are delivered before any new event is looked at. Once the window is closed, an
    // empty queue gives Enter at once instead of waiting for events that no longer matter.
    while (d.keys.empty()) {
        if (d.closed) return key::enter;
        SDL_Event e;
        // A timeout is no key; the loop just waits again.
        if (SDL_WaitEventTimeout(&e, 500) == 0) continue;
        if (!d.handle(e)) {
            d.closed = true;
            return key::enter;
        }
    }
    return d.keys.pop();
}

void SdlDisplay::discardKeys() {
    // Pumping first brings waiting system input into SDL's queue, where the flush can reach it.
    // The flushed range covers key and text events; a close request stays queued for readKey().
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    impl_->keys.clear();
    impl_->keypadText = 0;
}

// Puts events into SDL's own queue, so they take the same path through handle() as real input.
// Keys that produce text need both events, in the order key, then text.
void SdlDisplay::simulate(SimulatedInput input) {
    auto pushKey = [](SDL_Keycode sym, SDL_Scancode scancode) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scancode;
        SDL_PushEvent(&e);
    };
    auto pushText = [](const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        SDL_PushEvent(&e);
    };
    switch (input) {
    case SimulatedInput::enter:
        return pushKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    case SimulatedInput::keypadEnter:
        return pushKey(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER);
    case SimulatedInput::f5:
        return pushKey(SDLK_F5, SDL_SCANCODE_F5);
    case SimulatedInput::f6:
        return pushKey(SDLK_F6, SDL_SCANCODE_F6);
    case SimulatedInput::plus: // Shift and "=" on a US keyboard: the key, then its text
        pushKey(SDLK_EQUALS, SDL_SCANCODE_EQUALS);
        return pushText("+");
    case SimulatedInput::minus:
        pushKey(SDLK_MINUS, SDL_SCANCODE_MINUS);
        return pushText("-");
    case SimulatedInput::keypadPlus:
        pushKey(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS);
        return pushText("+");
    case SimulatedInput::keypadMinus:
        pushKey(SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS);
        return pushText("-");
    case SimulatedInput::close: {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        e.window.windowID = SDL_GetWindowID(impl_->window);
        SDL_PushEvent(&e);
        return;
    }
    }
}

// Reads back the colour drawn for a canvas pixel, from the top left corner of its scaled block: at
// scale 2, pixel (10, 5) is read at (20, 10).
std::optional<Rgb> SdlDisplay::shownPixel(int x, int y) {
    Impl& d = *impl_;
    if (d.texture == nullptr) return std::nullopt;
    SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
    // The picture is drawn anew and read before SDL_RenderPresent(), because the back buffer's
    // content is undefined after presenting.
    SDL_RenderClear(d.renderer);
    SDL_Rect target{0, 0, d.textureWidth * d.scale, d.textureHeight * d.scale};
    SDL_RenderCopy(d.renderer, d.texture, nullptr, &target);
    SDL_Rect at{x * d.scale, y * d.scale, 1, 1};
    std::uint32_t pixel = 0;
    const bool ok = SDL_RenderReadPixels(d.renderer, &at, SDL_PIXELFORMAT_RGB888, &pixel, 4) == 0;
    SDL_RenderPresent(d.renderer);
    if (!ok) return std::nullopt;
    return Rgb{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
               static_cast<std::uint8_t>(pixel)};
}

} // namespace tolv::bgi
