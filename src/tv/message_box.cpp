#include "tv/message_box.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tv/application.h"
#include "tv/button.h"
#include "tv/desktop.h"
#include "tv/dialog.h"
#include "tv/static_text.h"
#include "tv/texts.h"

namespace tolv::tv {

namespace {

// The box itself: Left and Right move the focus along its row of buttons (cyclically,
// as Tab does), so an arrow never leaves the focus where the eye does not expect it.
class MessageDialog : public Dialog {
public:
    using Dialog::Dialog;

    void handleEvent(Event& event) override {
        if (event.what == EventType::KeyDown &&
            (event.key.code == kbLeft || event.key.code == kbRight) &&
            dynamic_cast<Button*>(current())) {
            selectNext(event.key.code == kbLeft);
            event.clear();
            return;
        }
        Dialog::handleEvent(event);
    }
};

} // namespace

Command messageBoxRect(Application& app, const Rect& bounds, std::string_view text,
                       uint16_t options) {
    const std::string_view titles[] = {texts::kWarning(), texts::kError(), texts::kInformation(),
                                       texts::kConfirm()};
    MessageDialog dialog(bounds, std::string(titles[options & 0x03]));
    const int w = bounds.width(), h = bounds.height();
    dialog.insert(std::make_unique<StaticText>(Rect(3, 2, w - 2, h - 3), std::string(text)));

    struct Choice {
        uint16_t flag;
        std::string_view title;
        Command command;
    };
    const Choice choices[] = {{mfYesButton, texts::kYes(), cmYes},
                              {mfNoButton, texts::kNo(), cmNo},
                              {mfOKButton, texts::kOK(), cmOK},
                              {mfCancelButton, texts::kCancel(), cmCancel}};
    std::vector<const Choice*> shown;
    for (const auto& c : choices)
        if (options & c.flag) shown.push_back(&c);
    // Buttons 10 wide with 2 columns between them, the row centred in the box.
    const int bw = 10, gap = 2;
    int total = static_cast<int>(shown.size()) * (bw + gap) - gap;
    int x = (w - total) / 2;
    Button* first = nullptr;
    for (size_t i = 0; i < shown.size(); ++i) {
        uint8_t flags = i == 0 ? Button::bfDefault : Button::bfNormal;
        auto* b = dialog.insert(std::make_unique<Button>(
            Rect(x, h - 3, x + bw, h - 1), std::string(shown[i]->title), shown[i]->command, flags));
        if (!first) first = b;
        x += bw + gap;
    }
    if (first) first->focus();
    return app.execView(dialog);
}

Command messageBox(Application& app, std::string_view text, uint16_t options) {
    Rect d = app.desktop()->extent();
    // 40 x 9 unless a line or the number of lines needs more: the text has the box's
    // width less 5 columns and its height less 5 rows; a widened box keeps two blank
    // columns on either side of its longest line.
    size_t longest = 0;
    for (size_t pos = 0; pos <= text.size();) {
        size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.front() == '\x03') line.remove_prefix(1);
        longest = std::max(longest, line.size());
        pos = end + 1;
    }
    const int w = std::clamp(static_cast<int>(longest) + 6, 40, d.width());
    const int lines = static_cast<int>(StaticText::layout(std::string(text), w - 5).size());
    const int h = std::clamp(lines + 5, 9, d.height());
    int x = (d.width() - w) / 2, y = (d.height() - h) / 2;
    return messageBoxRect(app, Rect(x, y, x + w, y + h), text, options);
}

} // namespace tolv::tv
