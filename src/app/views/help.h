#pragma once
// The help window of F1: the keys of the screen in front and, for the parameter
// dialog, every parameter's meaning, symbol, unit, accepted values and default.
#include <string>
#include <vector>

#include "engine/state.h"
#include "tv/application.h"

namespace tolv::app {

// Help contexts of the program's views (tv::View::setHelpContext).
enum HelpTopic : int {
    hcDesktop = 0,
    hcParameters = 1,
    hcRun = 2,
    hcTable = 3,
    hcFinal = 4,
};

// The lines of one topic, code page 866.
std::vector<std::string> helpLines(int topic);

// Opens the help of `topic` as a modal window; Esc or Enter closes it.
void showHelpWindow(tv::Application& app, int topic);

} // namespace tolv::app
