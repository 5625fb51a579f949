/*
 * Shows the engine's fault lines one under another in a centred box of fixed size, with a single
 * focused button to close it.
 */
#include "app/dialogs/value_out_of_range.h"

#include <memory>

#include "app/widgets/centred_text.h"
#include "engine/given_values.h"
#include "text/catalogue.h"
#include "text/literal.h"
#include "tv/button.h"

namespace tolv::app {

using namespace tolv::text::literals;

TClusterValueErrorDlg::TClusterValueErrorDlg(const std::vector<std::string>& lines)
    : tv::Dialog(tv::Rect(1, 1, 50, 12), engine::valueErrorTitle()) {
    // The centring sets the position, so of the rectangle (1, 1, 50, 12) only the size counts.
    setOptions(ofCenterX | ofCenterY, true);
    setPalette(Palette::Cyan);
    int row = 2;
    for (const std::string& line : lines) {
        insert(std::make_unique<TMyStaticText>(row, line));
        // Three lines land on rows 2, 4 and 6; a fourth would meet the button, which starts at row
        // 8.
        row += 2;
    }
    const int H = height();
    auto button = std::make_unique<tv::Button>(tv::Rect(1, H - 3, 12, H - 1),
                                               std::string("~В~вод"_tr), tv::cmOK);
    button->setOptions(ofCenterX, true);
    insert(std::move(button))->focus();
}

} // namespace tolv::app
