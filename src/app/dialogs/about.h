#pragma once
// The About dialog shown at start: 40 x 17 at (18, 2) of the desktop, "О программе",
// the program's name, version and purpose, and the default button "Дальше".
#include "tv/dialog.h"

namespace tolv::app {

class TAboutDlg : public tv::Dialog {
public:
    TAboutDlg();
};

} // namespace tolv::app
