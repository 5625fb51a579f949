#pragma once
// Text that is only shown. Character 13 breaks a line, a character 3 at the start of a
// line centres it; long lines wrap at word boundaries.
#include <string>
#include <vector>

#include "tv/view.h"

namespace tolv::tv {

class StaticText : public View {
public:
    StaticText(const Rect& bounds, std::string text);

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    // The lines as drawn into a given width (centred lines already padded).
    static std::vector<std::string> layout(const std::string& text, int width);

    void draw(TextCanvas& canvas) override;

private:
    std::string text_;
};

} // namespace tolv::tv
