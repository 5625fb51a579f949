/*
 * Lets the user type one number and holds the dialog open until the text passes the range check or
 * the dialog is cancelled. OK is caught in handleEvent, the text is read back through the data
 * record and VerifyNewValue classifies it; a refusal shows TValueErrorDlg, and an accepted OK goes
 * on to tv::Dialog, which ends the dialog. The text itself is never altered here.
 */
#include "app/dialogs/value.h"

#include "app/views/help.h"

#include "app/dialogs/refused_value.h"
#include "app/widgets/centred_input_line.h"
#include "app/widgets/centred_text.h"
#include "app/widgets/unit_range_text.h"
#include "engine/number_parse.h"
#include "text/catalogue.h"
#include "text/literal.h"
#include "tv/application.h"
#include "tv/button.h"

namespace tolv::app {

using namespace text::literals;

TChangeValue::TChangeValue(const tv::Rect& Bounds, std::string WTitle, std::string DescriptionText,
                           double MinValue, double MaxValue, int LengthInputLine,
                           std::string_view Unit)
    : tv::Dialog(Bounds, std::move(WTitle)), MinVal(MinValue), MaxVal(MaxValue) {
    setHelpContext(hcParameters);
    // For the 55 x 9 box used by the parameter dialog the input line falls on row 4, the range on
    // row 5 and the buttons on rows 6 and 7.
    const int W = width(), H = height();
    insert(std::make_unique<TMyStaticText>(2, std::move(DescriptionText)));
    auto* input = insert(std::make_unique<TMyInputLine>(
        tv::Rect(1, H - 5, 1 + LengthInputLine + 2, H - 4), LengthInputLine));
    insert(std::make_unique<TMyStaticText>(
        H - 4, unitAndRangeText(Unit, MinVal, MaxVal, static_cast<std::size_t>(W - 2))));
    insert(std::make_unique<tv::Button>(tv::Rect(3, H - 3, 15, H - 1), std::string("Ввод"_tr),
                                        tv::cmOK, tv::Button::bfDefault));
    insert(std::make_unique<tv::Button>(tv::Rect(W - 15, H - 3, W - 3, H - 1),
                                        std::string("Отмена"_tr), tv::cmCancel,
                                        tv::Button::bfNormal));
    input->focus();
}

// retcode is written only on refusal and uses the kinds of TValueErrorDlg, so it can be passed on
// to that dialog unchanged; after true it keeps its old value.
bool TChangeValue::VerifyNewValue(std::string_view NewValueStr, int /*Index*/,
                                  std::uint8_t& retcode) const {
    switch (engine::checkReal(NewValueStr, MinVal, MaxVal)) {
    case engine::RangeCheck::NotANumber:
        retcode = TValueErrorDlg::vekBadCharacter;
        return false;
    case engine::RangeCheck::OutOfRange:
        retcode = TValueErrorDlg::vekOutOfRange;
        return false;
    case engine::RangeCheck::Inside:
        break;
    }
    return true;
}

void TChangeValue::handleEvent(tv::Event& event) {
    if (event.what == tv::EventType::Command && event.command == tv::cmOK) {
        tv::DataRecord data = getDataRecord();
        // An empty record is checked as an empty text. Otherwise entry 0 must be the text:
        // std::get throws if a view of another data type comes first in the record.
        const std::string text = data.empty() ? std::string() : std::get<std::string>(data[0]);
        std::uint8_t retcode = 0;
        if (!VerifyNewValue(text, 0, retcode)) {
            // The cleared command and the return below keep OK from tv::Dialog, so the typed text
            // stays for correction.
            event.clear();
            if (tv::Application* app = application()) {
                TValueErrorDlg error(TValueErrorDlg::boundsFor(retcode), retcode, MinVal, MaxVal);
                app->execView(error);
            }
            return;
        }
    }
    tv::Dialog::handleEvent(event);
}

} // namespace tolv::app
