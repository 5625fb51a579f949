#pragma once
// The stroked fonts the program has registered. Registering a font file checks it in
// full and hands back the font number by which text styles name it; a broken file is
// reported and never becomes a font.
#include <deque>
#include <filesystem>
#include <string>

#include "draw/stroke_font.h"
#include "os/result.h"

namespace tolv::draw {

class FontRegistry {
public:
    // Font numbers start at 1; 0 is never a font.
    static constexpr int kNoFont = 0;

    // The new font number, or why the file was refused.
    os::Result<int> registerFile(const std::filesystem::path& path);
    int registerFont(StrokeFont font);

    // The font with this number, or nullptr; stays valid while the registry lives.
    const StrokeFont* font(int number) const;
    int count() const { return static_cast<int>(fonts_.size()); }

private:
    std::deque<StrokeFont> fonts_; // a deque: registering never moves a font
};

} // namespace tolv::draw
