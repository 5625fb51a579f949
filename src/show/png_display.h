#pragma once
// A display without a screen: every picture shown is written to a PNG file, and the
// keys are a given list followed by Enter, so that a plot's key loop ends by itself.
// Used by the command line's plot output and by tests.
#include <filesystem>
#include <string>
#include <vector>

#include "draw/key_codes.h"
#include "show/display.h"

namespace tolv::show {

class PngDisplay : public Display {
public:
    explicit PngDisplay(std::filesystem::path path, std::vector<int> keys = {});

    std::string name() const override { return "png"; }
    // Writes the file; a failure is kept in lastError().
    void show(const draw::Canvas& canvas, const draw::Palette& palette) override;
    int readKey() override;
    // The scripted keys stay: they stand for what the user does after each picture.
    void discardKeys() override {}

    int pictures() const { return pictures_; }
    const std::string& lastError() const { return error_; }

private:
    std::filesystem::path path_;
    draw::KeyCodes keys_;
    int pictures_ = 0;
    std::string error_;
};

} // namespace tolv::show
