/*
 * Keeps fonts in order of registration and numbers them by position from 1, so the first font has
 * number 1 and index 0. A file that fails to load uses up no number.
 */
#include "draw/font_registry.h"

namespace tolv::draw {

os::Result<int> FontRegistry::registerFile(const std::filesystem::path& path) {
    auto font = StrokeFont::load(path);
    if (!font) return font.failure();
    return registerFont(*std::move(font));
}

int FontRegistry::registerFont(StrokeFont font) {
    fonts_.push_back(std::move(font));
    return count();
}

const StrokeFont* FontRegistry::font(int number) const {
    if (number < 1 || number > count()) return nullptr;
    return &fonts_[number - 1];
}

} // namespace tolv::draw
