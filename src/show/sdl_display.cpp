/*
 * Shows the canvas or its drawing in an SDL window and turns the window's events into key codes.
 * Opening goes through sdlApi, which loads the library and fills a table of function pointers; an
 * Impl then owns the window, renderer and texture and makes its SDL calls through that table.
 * Showing stores the picture, update() renders it into the texture and computes the target
 * rectangle, and present() copies the texture there. Events are handled only while a key is being
 * read, so that is also when a resize redraws the picture and a close is noticed.
 */
#include "show/sdl_display.h"

// Only the types and constants of SDL.h are used here: every function is looked up
// in the library when the first window is opened, so a run that never opens one
// loads neither SDL nor the sound, X11 and Wayland libraries it pulls in.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "draw/dynamic_library.h"
#include "draw/key_codes.h"
#include "draw/replayed_picture.h"
#include "text/catalogue.h"
#include "text/cp866.h"

namespace tolv::show {

using namespace text::literals;

namespace {

// The one list of SDL functions in use: it is expanded once to declare the pointers and once to
// look them up. A function added here gets both, and a library that lacks it is then refused as a
// whole.
#define TOLV_SDL_FUNCTIONS(X)                                                                      \
    X(SDL_InitSubSystem)                                                                           \
    X(SDL_QuitSubSystem)                                                                           \
    X(SDL_GetError)                                                                                \
    X(SDL_GetCurrentVideoDriver)                                                                   \
    X(SDL_GetDisplayUsableBounds)                                                                  \
    X(SDL_GetDisplayBounds)                                                                        \
    X(SDL_CreateWindow)                                                                            \
    X(SDL_GetWindowFlags)                                                                          \
    X(SDL_GetWindowTitle)                                                                          \
    X(SDL_GetWindowID)                                                                             \
    X(SDL_DestroyWindow)                                                                           \
    X(SDL_SetHint)                                                                                 \
    X(SDL_CreateRenderer)                                                                          \
    X(SDL_DestroyRenderer)                                                                         \
    X(SDL_SetRenderDrawColor)                                                                      \
    X(SDL_RenderClear)                                                                             \
    X(SDL_RenderCopy)                                                                              \
    X(SDL_RenderPresent)                                                                           \
    X(SDL_RenderReadPixels)                                                                        \
    X(SDL_GetRendererOutputSize)                                                                   \
    X(SDL_CreateTexture)                                                                           \
    X(SDL_DestroyTexture)                                                                          \
    X(SDL_LockTexture)                                                                             \
    X(SDL_UnlockTexture)                                                                           \
    X(SDL_StartTextInput)                                                                          \
    X(SDL_PollEvent)                                                                               \
    X(SDL_Delay)                                                                                   \
    X(SDL_PumpEvents)                                                                              \
    X(SDL_FlushEvents)                                                                             \
    X(SDL_PushEvent)

// The SDL functions this display calls, found in the library by name.
struct SdlApi {
// Each pointer has the name and exact type of the SDL function. decltype does not evaluate its
// operand, so naming the function here creates no link-time need for the library.
#define TOLV_SDL_POINTER(name) decltype(&::name) name = nullptr;
    TOLV_SDL_FUNCTIONS(TOLV_SDL_POINTER)
#undef TOLV_SDL_POINTER
    draw::DynamicLibrary library;
    std::array<char, 512> error{}; // why the library is not usable; empty when it is

    // Must be checked before any pointer in the table is called: after a refusal some or all of
    // them are still null.
    bool usable() const {
        return error[0] == '\0';
    }
    // Text longer than 511 characters is cut, since the buffer keeps its terminating zero.
    void refuse(const std::string& why) {
        std::snprintf(error.data(), error.size(), "%s", why.c_str());
    }
};

// Loads the library once per library name for the life of the process (SDL keeps
// threads and handlers that must not outlive its code, so it is never unloaded).
// The table is static storage, not memory from new: it is kept to the end on
// purpose, and what new hands out the interactive program must have given back by
// its end (its lost-memory line counts it, and this table was all it found).
const SdlApi& sdlApi(const std::string& libraryName) {
    // One slot per library name. A failed load keeps its slot too, so asking again for that name
    // returns the stored reason and does not try the library again.
    struct Loaded {
        std::array<char, 256> name{};
        bool used = false;
        SdlApi api;
    };
    static std::mutex guard;
    static std::array<Loaded, 8> loaded;
    static SdlApi tooMany;
    // Held through the search and the whole load, so two threads asking for the same name cannot
    // both fill a slot or see a half-filled table.
    std::lock_guard<std::mutex> lock(guard);
    Loaded* empty = nullptr;
    for (Loaded& l : loaded) {
        if (l.used && libraryName == l.name.data()) return l.api;
        // Remembers the first free slot while the search goes on, because a later slot could still
        // hold the name.
        if (!l.used && !empty) empty = &l;
    }
    // A name must leave room for its terminating zero, so 255 characters is the longest accepted.
    // A cut name would never match in the search above.
    if (!empty || libraryName.size() >= empty->name.size()) {
        tooMany.refuse("SDL2 cannot be loaded as " + libraryName);
        return tooMany;
    }
    empty->used = true;
    std::snprintf(empty->name.data(), empty->name.size(), "%s", libraryName.c_str());
    SdlApi& api = empty->api;
    auto library = draw::DynamicLibrary::open(libraryName);
    if (!library) {
        api.refuse(std::string("SDL2 не установлена: "_tr) + library.why());
    } else {
        api.library = *std::move(library);
// Once one lookup fails, usable() turns false and the remaining lookups are skipped, so the
// message kept is that of the first missing function.
#define TOLV_SDL_LOOKUP(name)                                                                      \
    if (api.usable()) {                                                                            \
        auto found = api.library.symbol<decltype(&::name)>(#name);                                 \
        if (found)                                                                                 \
            api.name = *found;                                                                     \
        else                                                                                       \
            api.refuse(std::string("библиотека SDL2 слишком старая: "_tr) + found.why());          \
    }
        TOLV_SDL_FUNCTIONS(TOLV_SDL_LOOKUP)
#undef TOLV_SDL_LOOKUP
    }
    return api;
}

// Video drivers that draw nowhere a user can see: a window there would wait for
// keys nobody can give it.
bool isInvisibleDriver(const char* driver) {
    // SDL reports null when no video driver has been initialised.
    if (driver == nullptr) return true;
    for (const char* invisible : {"offscreen", "dummy", "evdev"})
        if (std::strcmp(driver, invisible) == 0) return true;
    return false;
}

} // namespace

// Holds everything that belongs to one open window. It is created before SDL is started, so that a
// failure at any later step of open() is cleaned up by its destructor.
struct SdlDisplay::Impl {
    // Refers to a table in static storage, which therefore outlives this object and can still be
    // called from the destructor.
    const SdlApi& sdl;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    // Whole factor chosen when the window is opened. Resizing does not change it; the factor for a
    // resized canvas is worked out afresh in update().
    int scale = 1;
    // What is shown: the canvas (scaled by a whole factor) or the drawing drawn again.
    std::optional<draw::Canvas> canvas;
    // Empty after show(), set by showDrawing(); it decides whether update() may render
    // anti-aliased.
    std::optional<draw::Drawing> drawing;
    draw::Palette palette;
    // In window pixels. update() sets it together with the texture, and present(), shownPixel()
    // and shownArea() rely on the two matching.
    SDL_Rect target{0, 0, 0, 0}; // where the texture goes in the window
    bool closed = false;
    // The keypad's "+" and "-" also arrive as text; that text is not a second key.
    char keypadText = 0;
    // Codes already taken from events but not yet read. One event can add several, for example a
    // text of more than one character.
    draw::KeyCodes keys;
    // Set only after SDL_InitSubSystem has succeeded, so that each successful start is matched by
    // one quit.
    bool videoStarted = false;

    explicit Impl(const SdlApi& api) : sdl(api) {}

    ~Impl() {
        // The order matters: a texture belongs to its renderer and a renderer to its window, so
        // each goes before its owner, and the video subsystem is left last. The null checks cover
        // an opening that stopped halfway.
        if (texture != nullptr) sdl.SDL_DestroyTexture(texture);
        if (renderer != nullptr) sdl.SDL_DestroyRenderer(renderer);
        if (window != nullptr) sdl.SDL_DestroyWindow(window);
        if (videoStarted) sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void present() {
        // There is no texture before the first picture, although expose and resize events can
        // already arrive then.
        if (texture == nullptr) return;
        sdl.SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        // Clearing to black paints the borders around the target, which the texture does not
        // cover.
        sdl.SDL_RenderClear(renderer);
        sdl.SDL_RenderCopy(renderer, texture, nullptr, &target);
        sdl.SDL_RenderPresent(renderer);
    }

    // A streaming texture of the size, made anew when the size changes.
    bool textureOf(int width, int height) {
        // Reuses the texture while the size stays the same, as when one plot replaces another.
        // After a failed creation the pointer is null, so the next call tries again even though
        // the size was recorded.
        if (texture != nullptr && textureWidth == width && textureHeight == height) return true;
        if (texture != nullptr) sdl.SDL_DestroyTexture(texture);
        texture = sdl.SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                        SDL_TEXTUREACCESS_STREAMING, width, height);
        textureWidth = width;
        textureHeight = height;
        return texture != nullptr;
    }

    // Copies rows of 0x00RRGGBB numbers into the texture.
    bool fill(int width, int height, const std::function<std::uint32_t(int, int)>& pixel) {
        void* pixels = nullptr;
        int pitch = 0;
        // Locking gives write access to the whole texture. The memory is write-only in SDL's terms
        // and need not hold the old picture, so every pixel is written.
        if (sdl.SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
        for (int y = 0; y < height; ++y) {
            // The pitch is the row length in bytes and may exceed width * 4, so rows are stepped
            // in bytes before the cast to 32-bit pixels.
            auto* row =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
            for (int x = 0; x < width; ++x) row[x] = pixel(x, y);
        }
        sdl.SDL_UnlockTexture(texture);
        return true;
    }

    // The window's drawable size in pixels.
    draw::PixelSize outputSize() const {
        int w = 0, h = 0;
        // Asks the renderer and not the window, because on a high-density display the window size
        // can be in larger units than pixels.
        if (sdl.SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return {640 * scale, 350 * scale};
        return {w, h};
    }

    // Draws what is shown into the texture for the window's present size: the drawing
    // at the largest 4:3 size that fits where that is at least 640 x 480, else the
    // canvas's own pixels by the largest whole factor that fits.
    void update() {
        // Nothing has been shown yet, so a resize has nothing to render.
        if (!canvas) return;
        const draw::PixelSize window = outputSize();
        const draw::PixelSize fitted = fourByThree(window);
        // A failed replay, texture or fill falls through to the canvas below, so the picture is
        // still shown in its plain form.
        if (drawing && fitted.height >= 480) {
            const auto replayed = replaySmooth(*drawing, palette, fitted);
            const draw::RgbPicture empty;
            const draw::RgbPicture& drawn = replayed ? *replayed : empty;
            if (drawn.width > 0 && textureOf(drawn.width, drawn.height) &&
                fill(drawn.width, drawn.height, [&drawn](int x, int y) {
                    return drawn.pixels[static_cast<std::size_t>(y) * drawn.width + x];
                })) {
                // Centres the picture: in a window of 1000 x 600 a drawing of 800 x 600 starts at
                // x = 100, y = 0.
                target = {(window.width - drawn.width) / 2, (window.height - drawn.height) / 2,
                          drawn.width, drawn.height};
                return;
            }
        }
        // Packs each palette entry as 0x00RRGGBB, the layout of the texture: red 255, green 128,
        // blue 0 becomes 0xFF8000.
        std::uint32_t rgb[draw::Palette::kColours];
        for (int c = 0; c < draw::Palette::kColours; ++c)
            rgb[c] = (static_cast<std::uint32_t>(palette[c].red) << 16) |
                     (static_cast<std::uint32_t>(palette[c].green) << 8) | palette[c].blue;
        const draw::Canvas& shown = *canvas;
        // The texture keeps the canvas's own size; the enlargement happens when present() copies
        // it to the target.
        if (!textureOf(shown.width(), shown.height())) return;
        const auto& source = shown.pixels();
        fill(shown.width(), shown.height(), [&](int x, int y) {
            return rgb[source[static_cast<std::size_t>(y) * shown.width() + x]];
        });
        // A 640 x 350 canvas in a 1300 x 720 window gives min(2, 2) = 2, so it is shown as 1280 x
        // 700 at (10, 10). In a window smaller than the canvas the factor stays 1 and the offsets
        // 0, so the right and bottom parts are cut off.
        const int factor =
            std::max(1, std::min(window.width / shown.width(), window.height / shown.height()));
        const int width = shown.width() * factor, height = shown.height() * factor;
        target = {std::max(0, (window.width - width) / 2),
                  std::max(0, (window.height - height) / 2), width, height};
    }

    // Takes the keys that have no text of their own, plus the keypad signs. Other characters fall
    // to the default case without a code, because they arrive again as text and onText() pushes
    // them then.
    void onKeyDown(const SDL_Keysym& keysym) {
        // A mark left by a keypad key whose text never came must not swallow the text of the key
        // pressed now.
        keypadText = 0;
        const SDL_Keycode k = keysym.sym;
        // The codes of F1 to F10 are consecutive in SDL, so F5 becomes f1 + 4.
        if (k >= SDLK_F1 && k <= SDLK_F10) return keys.pushExtended(draw::key::f1 + (k - SDLK_F1));
        switch (k) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return keys.push(draw::key::enter);
        case SDLK_ESCAPE:
            return keys.push(draw::key::escape);
        case SDLK_BACKSPACE:
            return keys.push(8);
        case SDLK_TAB:
            return keys.push(9);
        case SDLK_KP_PLUS:
            keypadText = '+';
            return keys.push(draw::key::plus);
        case SDLK_KP_MINUS:
            keypadText = '-';
            return keys.push(draw::key::minus);
        case SDLK_UP:
            return keys.pushExtended(draw::key::up);
        case SDLK_DOWN:
            return keys.pushExtended(draw::key::down);
        case SDLK_LEFT:
            return keys.pushExtended(draw::key::left);
        case SDLK_RIGHT:
            return keys.pushExtended(draw::key::right);
        default:
            return;
        }
    }

    void onText(const char* utf8) {
        std::string_view rest(utf8);
        while (!rest.empty()) {
            const char32_t cp = text::popUtf8(rest);
            // Drops only the first matching character after the keypad key and clears the mark, so
            // a further "+" in the same text counts as a key.
            if (keypadText != 0 && cp == static_cast<unsigned char>(keypadText)) {
                keypadText = 0;
                continue;
            }
            const unsigned char byte = text::unicodeToCp866(cp, 0);
            // Control codes are left out here; Enter, Escape, Backspace and Tab come through
            // onKeyDown().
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
            // The texture and target must be fitted to the new size before present() below draws
            // them. An expose alone needs no new rendering.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) update();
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

os::Result<std::unique_ptr<SdlDisplay>> SdlDisplay::open() {
    return open(kLibraryName);
}

os::Result<std::unique_ptr<SdlDisplay>> SdlDisplay::open(const std::string& libraryName,
                                                         const std::function<void()>& connected) {
    const SdlApi& sdl = sdlApi(libraryName);
    // Has to come before the first call through the table.
    if (!sdl.usable()) return os::failure(sdl.error.data());
    // From here on every early return destroys this Impl. The error text is put into the result
    // first, before the destructor calls SDL again.
    auto impl = std::make_unique<Impl>(sdl);
    if (sdl.SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return os::failure(std::string("SDL не запускается: "_tr) + sdl.SDL_GetError());
    }
    impl->videoStarted = true;
    // Runs before the driver and window checks, so it is called even when the opening then fails
    // at one of them.
    if (connected) connected();
    const char* driver = sdl.SDL_GetCurrentVideoDriver();
    if (isInvisibleDriver(driver)) {
        return os::failure(
            std::string("оконная система не отвечает (у SDL есть только драйвер «"_tr) +
            (driver != nullptr ? driver : "") + std::string("», который ничего не показывает)"_tr));
    }
    // These values stand if both queries fail and lead to scale 1. The usable bounds leave out
    // panels and docks; the full display bounds are the second choice.
    SDL_Rect usable{0, 0, 640, 350};
    if (sdl.SDL_GetDisplayUsableBounds(0, &usable) != 0) sdl.SDL_GetDisplayBounds(0, &usable);
    // The screen's 4:3 shape where twice its width fits; else its 640 x 350 pixels.
    impl->scale = std::max(1, std::min(usable.w / 640, usable.h / 480));
    // A usable area of 1920 x 1040 gives min(3, 2) = 2 and a window of 1280 x 960; 1366 x 728
    // gives min(2, 1) = 1 and a window of 640 x 350.
    const int height = impl->scale >= 2 ? 480 * impl->scale : 350;
    impl->window =
        sdl.SDL_CreateWindow("Tolv", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             640 * impl->scale, height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (impl->window == nullptr) {
        return os::failure(std::string("SDL не открывает окно: "_tr) + sdl.SDL_GetError());
    }
    const Uint32 flags = sdl.SDL_GetWindowFlags(impl->window);
    // A window can be created and still not be shown, and readKey() would then wait for keys that
    // no user can give. The driver is not null here, as isInvisibleDriver() has already turned
    // null away.
    if ((flags & SDL_WINDOW_SHOWN) == 0 || (flags & SDL_WINDOW_HIDDEN) != 0) {
        return os::failure(std::string("окно SDL драйвера «"_tr) + driver +
                           std::string("» не показано"_tr));
    }
    // SDL reads this hint when a texture is created, so it must be set before textureOf() makes
    // the first one.
    sdl.SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0"); // whole pixels, no smoothing
    // Tries hardware rendering first and falls back to software; -1 lets SDL pick the first driver
    // that supports the flags.
    impl->renderer = sdl.SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED);
    if (impl->renderer == nullptr)
        impl->renderer = sdl.SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (impl->renderer == nullptr) {
        return os::failure(std::string("SDL не рисует в своём окне: "_tr) + sdl.SDL_GetError());
    }
    // Without text input, characters such as "+" would bring no SDL_TEXTINPUT event and onText()
    // would never see them.
    sdl.SDL_StartTextInput();
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<SdlDisplay>(new SdlDisplay(std::move(impl)));
}

SdlDisplay::SdlDisplay(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here, where Impl is a complete type, as the unique_ptr needs to delete it.
SdlDisplay::~SdlDisplay() = default;

std::string SdlDisplay::windowTitle() const {
    return impl_->sdl.SDL_GetWindowTitle(impl_->window);
}

int SdlDisplay::scale() const {
    return impl_->scale;
}

void SdlDisplay::show(const draw::Canvas& canvas, const draw::Palette& palette) {
    Impl& d = *impl_;
    // Canvas and palette are copied because a later resize renders them again, after the caller's
    // objects may be gone.
    d.canvas = canvas;
    // An earlier drawing would otherwise be preferred by update() and appear in place of this
    // canvas.
    d.drawing.reset();
    d.palette = palette;
    d.update();
    d.present();
}

void SdlDisplay::showDrawing(const draw::Canvas& canvas, const draw::Drawing& drawing,
                             const draw::Palette& palette) {
    Impl& d = *impl_;
    // Kept beside the drawing for window sizes below 640 x 480 and for a replay that fails.
    d.canvas = canvas;
    d.drawing = drawing;
    d.palette = palette;
    d.update();
    d.present();
}

int SdlDisplay::readKey() {
    // Waits without limit in slices of half a second. It ends after the window is closed too,
    // since each slice then returns Enter at once.
    for (;;)
        if (auto code = readKeyWithin(500)) return *code;
}

std::optional<int> SdlDisplay::readKeyWithin(int timeoutMs) {
    Impl& d = *impl_;
    // Codes left from an earlier event come first, before the closed state and before new events,
    // so typed input keeps its order.
    if (!d.keys.empty()) return d.keys.pop();
    if (d.closed) return draw::key::enter;
    // Polled, not waited for: SDL's event wait has each event that arrives send a
    // wake-up to the window on a second X connection, which can reach the server
    // after the window is gone once a key has closed it; the BadWindow error that
    // answers it ends the window's process ("X Error of failed request").
    for (int waited = 0;;) {
        SDL_Event e;
        if (d.sdl.SDL_PollEvent(&e) != 0) {
            if (!d.handle(e)) {
                d.closed = true;
                return draw::key::enter;
            }
            if (!d.keys.empty()) break;
            continue;
        }
        // Checked only when the queue is empty, so waiting events are handled even with a timeout
        // of 0. Only the pauses are counted, in steps of 10 ms: a timeout of 25 ends after three
        // of them.
        if (waited >= std::max(1, timeoutMs)) break;
        d.sdl.SDL_Delay(10);
        waited += 10;
    }
    if (!d.keys.empty()) return d.keys.pop();
    return std::nullopt;
}

bool SdlDisplay::closed() const {
    return impl_->closed;
}

void SdlDisplay::discardKeys() {
    Impl& d = *impl_;
    // Moves input still held by the window system into SDL's queue, so that the flush removes it
    // too.
    d.sdl.SDL_PumpEvents();
    // The range takes in key and text events only. A waiting close or resize stays in the queue
    // for the next key read.
    d.sdl.SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    // Codes already translated are dropped too, and the keypad mark with them, as the text it was
    // waiting for may just have been flushed.
    d.keys.clear();
    d.keypadText = 0;
}

// Queues events only; they take effect when a later key read polls them, through the same handlers
// as real input.
void SdlDisplay::simulate(SimulatedInput input) {
    Impl& d = *impl_;
    auto pushKey = [&d](SDL_Keycode sym, SDL_Scancode scancode) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scancode;
        d.sdl.SDL_PushEvent(&e);
    };
    auto pushText = [&d](const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event was zeroed and the last byte is not written, so the text always ends in a
        // zero.
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        d.sdl.SDL_PushEvent(&e);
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
    case SimulatedInput::plus: // Shift and "=" on a US keyboard: the draw::key, then its text
        pushKey(SDLK_EQUALS, SDL_SCANCODE_EQUALS);
        return pushText("+");
    case SimulatedInput::minus:
        pushKey(SDLK_MINUS, SDL_SCANCODE_MINUS);
        return pushText("-");
    case SimulatedInput::keypadPlus:
        // Sends both events a real keypad press produces; onText() swallows the second, so one key
        // is read.
        pushKey(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS);
        return pushText("+");
    case SimulatedInput::keypadMinus:
        pushKey(SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS);
        return pushText("-");
    case SimulatedInput::close: {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        e.window.windowID = d.sdl.SDL_GetWindowID(d.window);
        d.sdl.SDL_PushEvent(&e);
        return;
    }
    }
}

SdlDisplay::Area SdlDisplay::shownArea() const {
    const SDL_Rect& t = impl_->target;
    return {t.x, t.y, t.w, t.h};
}

// Renders the frame again and reads it before presenting, because the back buffer's contents are
// undefined after a present.
std::optional<draw::Rgb> SdlDisplay::shownPixel(int x, int y) {
    Impl& d = *impl_;
    if (d.texture == nullptr) return std::nullopt;
    d.sdl.SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
    d.sdl.SDL_RenderClear(d.renderer);
    d.sdl.SDL_RenderCopy(d.renderer, d.texture, nullptr, &d.target);
    // The centre of the canvas pixel where the shown picture has it.
    const int width = d.canvas ? d.canvas->width() : 640,
              height = d.canvas ? d.canvas->height() : 350;
    // With a 640 x 350 canvas shown as 1280 x 700 at (10, 10), canvas pixel (0, 0) is read at 10 +
    // 0.5 * 1280 / 640 = 11 in both directions.
    SDL_Rect at{d.target.x + static_cast<int>((x + 0.5) * d.target.w / width),
                d.target.y + static_cast<int>((y + 0.5) * d.target.h / height), 1, 1};
    std::uint32_t pixel = 0;
    // The 4 is the pitch of the one-pixel buffer in bytes, and the format matches the shifts
    // below.
    const bool ok =
        d.sdl.SDL_RenderReadPixels(d.renderer, &at, SDL_PIXELFORMAT_RGB888, &pixel, 4) == 0;
    d.sdl.SDL_RenderPresent(d.renderer);
    if (!ok) return std::nullopt;
    return draw::Rgb{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                     static_cast<std::uint8_t>(pixel)};
}

} // namespace tolv::show
