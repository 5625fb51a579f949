#pragma once
// Where the graph screen's canvas is shown and its keys come from. Backends: SDL2
// window (SdlDisplay), terminal kitty, sixel or half-block picture (TerminalDisplay), PNG
// file (PngDisplay); DisplayChooser picks one.
#include <string>

#include "draw/canvas.h"
#include "draw/drawing.h"
#include "draw/palette.h"

namespace tolv::show {

class Display {
public:
    virtual ~Display() = default;

    // "sdl", "kitty", "sixel", "blocks" or "png".
    virtual std::string name() const = 0;
    // Shows the canvas in the palette's colours, replacing what was shown.
    virtual void show(const draw::Canvas& canvas, const draw::Palette& palette) = 0;
    // The same picture with the drawing that made it, for a display that draws it
    // again at the size it shows it; the others show the canvas.
    virtual void showDrawing(const draw::Canvas& canvas, const draw::Drawing& drawing,
                             const draw::Palette& palette) {
        (void)drawing;
        show(canvas, palette);
    }
    // Waits for the next key code (see key_codes.h). A display that can give no more
    // keys (window closed, input ended) reads as Enter, so key loops always end.
    virtual int readKey() = 0;
    // Forgets the keys typed and not read yet.
    virtual void discardKeys() = 0;
    // The keys of the screen in one line (code page 866), for a display that writes
    // them as text beside the picture; the others have them in the picture.
    virtual void setKeyHelp(const std::string& /*cp866*/) {}
};

} // namespace tolv::show
