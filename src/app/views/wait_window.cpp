/*
 * Sets up a window of two centred lines that handles no events itself, so whoever shows it must
 * also take it away.
 */
#include "app/views/wait_window.h"

#include <memory>

#include "app/widgets/centred_text.h"
#include "text/catalogue.h"
#include "text/literal.h"

namespace tolv::app {

using namespace tolv::text::literals;

TWinWait::TWinWait(const tv::Rect& bounds) : tv::Window(bounds, "", 0) {
    // Without these options, showing the window does not take the focus from the view in use.
    setOptions(ofSelectable | ofTopSelect, false);
    setFlags(0);
    insert(std::make_unique<TMyStaticText>(2, std::string("РАССЧИТЫВАЮТСЯ  ХАРАКТЕРИСТИКИ"_tr)));
    insert(std::make_unique<TMyStaticText>(4, std::string("ПОЖАЛУЙСТА  ПОДОЖДИТЕ"_tr)));
}

} // namespace tolv::app
