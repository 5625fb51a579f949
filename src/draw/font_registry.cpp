#include "draw/font_registry.h"

namespace tolv::draw {

FontRegistry::Registration FontRegistry::registerFile(const std::filesystem::path& path) {
    Registration result;
    auto font = StrokeFont::load(path);
    if (font)
        result.font = registerFont(*std::move(font));
    else
        result.error = font.why();
    return result;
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
