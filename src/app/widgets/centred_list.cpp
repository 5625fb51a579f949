/*
 * Makes a list box whose column in `bounds` gives way to centring through ofCenterX.
 */
#include "app/widgets/centred_list.h"

namespace tolv::app {

TMyListViewer::TMyListViewer(const tv::Rect& bounds, tv::ScrollBar* VS) : tv::ListBox(bounds, VS) {
    setOptions(ofCenterX, true);
}

} // namespace tolv::app
