#pragma once
// The wait window shown while a curve is computed: "РАССЧИТЫВАЮТСЯ  ХАРАКТЕРИСТИКИ"
// on row 2 and "ПОЖАЛУЙСТА  ПОДОЖДИТЕ" on row 4, in a plain framed window that is
// never selected (shown in front through FrontWindow).
#include "tv/window.h"

namespace tolv::app {

class TWinWait : public tv::Window {
public:
    explicit TWinWait(const tv::Rect& bounds);
};

} // namespace tolv::app
