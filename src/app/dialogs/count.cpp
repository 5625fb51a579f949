/*
 * Asks for a whole number between two limits and refuses to close with OK until the text fits
 * them. The constructor shows the limits beside the input line, and the event handler tests the
 * typed text against the same two fields before the base dialog sees the OK command. Other
 * commands, Cancel among them, pass through unchecked.
 */
#include "app/dialogs/count.h"

#include "app/widgets/unit_range_text.h"
#include "tv/static_text.h"

#include "app/views/help.h"

#include "app/widgets/centred_input_line.h"
#include "app/widgets/centred_text.h"
#include "engine/number_parse.h"
#include "text/catalogue.h"
#include "text/literal.h"
#include "tv/application.h"
#include "tv/button.h"
#include "tv/message_box.h"

namespace tolv::app {

using namespace text::literals;

THowManyItems::THowManyItems(const tv::Rect& Bounds, std::string StrComment, std::uint16_t Min,
                             std::uint16_t Max)
    : tv::Dialog(Bounds, std::string()), MinV(Min), MaxV(Max) {
    setHelpContext(hcRun);
    const int W = width(), H = height();
    insert(std::make_unique<TMyStaticText>(2, std::move(StrComment)));
    auto* input = insert(std::make_unique<TMyInputLine>(tv::Rect(1, 3, 7, 4), 4));
    // The range beside the input line: the dialog has no free row of its own.
    const std::string range = "(" + unitAndRangeText("", MinV, MaxV) + ")";
    // The view is one column wider than the text: with W = 40 and 8 bytes of text it spans columns
    // 24 to 33.
    insert(std::make_unique<tv::StaticText>(
        tv::Rect(W / 2 + 4, 3, W / 2 + 5 + static_cast<int>(range.size()), 4), range));
    // Both buttons are 10 wide and sit 3 columns from the sides, so Bounds must be at least 26
    // wide to keep them apart.
    insert(std::make_unique<tv::Button>(tv::Rect(3, H - 3, 13, H - 1), std::string("~В~вод"_tr),
                                        tv::cmOK, tv::Button::bfDefault));
    insert(std::make_unique<tv::Button>(tv::Rect(W - 13, H - 3, W - 3, H - 1),
                                        std::string("~О~тмена"_tr), tv::cmCancel,
                                        tv::Button::bfNormal));
    input->focus();
}

void THowManyItems::handleEvent(tv::Event& event) {
    if (event.what == tv::EventType::Command && event.command == tv::cmOK) {
        tv::DataRecord data = getDataRecord();
        // The input line's text is expected as the first record; an empty record is checked as
        // empty text.
        const std::string text = data.empty() ? std::string() : std::get<std::string>(data[0]);
        const engine::RangeCheck check = engine::checkWhole(text, MinV, MaxV);
        std::string refusal;
        if (check == engine::RangeCheck::NotANumber)
            refusal = std::string("\x03Недопустимый символ !"_tr);
        else if (check == engine::RangeCheck::OutOfRange)
            refusal = std::string("Значение должно быть от "_tr) + std::to_string(MinV) +
                      std::string(" до "_tr) + std::to_string(MaxV) + " !";
        // Clearing the event and returning keeps OK from the base class, so the dialog stays open
        // for a correction. With limits 2 and 50, typing 51 ends here.
        if (!refusal.empty()) {
            event.clear();
            // Without an application there is no message, but the value is still refused.
            if (tv::Application* app = application())
                tv::messageBox(*app, refusal, tv::mfWarning | tv::mfOKButton);
            return;
        }
    }
    tv::Dialog::handleEvent(event);
}

} // namespace tolv::app
