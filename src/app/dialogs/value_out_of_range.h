#pragma once
// The error dialog of one given value outside its range: "Недопустимое значение в
// строке k", "Значение должно быть", "между Min и Max !" on rows 2, 4 and 6 of a cyan
// 49 × 11 dialog centred in the desktop, with "~В~вод" (OK), which has the focus.
#include <string>
#include <vector>

#include "tv/dialog.h"

namespace tolv::app {

class TClusterValueErrorDlg : public tv::Dialog {
public:
    // The three lines as the engine words them (engine::faultLines).
    explicit TClusterValueErrorDlg(const std::vector<std::string>& lines);
};

} // namespace tolv::app
