#pragma once
// A one-column list of texts without scroll bar, centred horizontally in its dialog;
// the list and its focused line come with the dialog's data record.
#include "tv/list_box.h"

namespace tolv::app {

class TMyListViewer : public tv::ListBox {
public:
    TMyListViewer(const tv::Rect& bounds, tv::ScrollBar* VS);
};

} // namespace tolv::app
