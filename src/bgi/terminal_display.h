#pragma once
// The graph screen in the terminal itself: as a sixel image, or as Unicode half
// blocks scaled to the terminal. Keys come from the terminal (TerminalKeyDecoder).
#include <memory>
#include <optional>
#include <string>

#include "bgi/display.h"
#include "bgi/key_codes.h"
#include "bgi/terminal.h"
#include "bgi/terminal_key_decoder.h"

namespace tolv::bgi {

class TerminalDisplay : public Display {
public:
    enum class Kind { sixel, blocks };

    // How long the terminal may take to answer the device attributes query.
    static constexpr int kQueryTimeoutMs = 300;

    // Takes over the terminal. For `sixel` with `checkSixel`, the terminal must list
    // sixel graphics (attribute 4) in its answer to the primary device attributes
    // query; otherwise nothing is returned and `error` says why.
    static std::unique_ptr<TerminalDisplay> open(Kind kind, bool checkSixel, std::string& error);

    std::string name() const override { return kind_ == Kind::sixel ? "sixel" : "blocks"; }
    void show(const Canvas& canvas, const Palette& palette) override;
    int readKey() override;
    void discardKeys() override;

private:
    TerminalDisplay(Kind kind, Terminal terminal);
    void draw();

    Kind kind_;
    Terminal terminal_;
    TerminalKeyDecoder decoder_;
    KeyCodes keys_;
    std::optional<Canvas> shown_;
    Palette palette_;
    Terminal::Size drawnSize_;
};

} // namespace tolv::bgi
