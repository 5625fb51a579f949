#pragma once
// Printing the table in the store: the caption with a margin of three blanks, then
// the rulers, the heading, the genuine rows (CountPrintedStrings) and the bottom
// ruler with a margin of five; each line cut to 80 characters; no page handling.
#include <string>
#include <vector>

#include "app/printing/printer.h"
#include "engine/state.h"

namespace tolv::tv {
class Application;
}

namespace tolv::app {

// The CountPrintedStrings + 5 lines, code page 866.
std::vector<std::string> characteristicPrintLines(const engine::TableStore& store);

// The bell, the question, then the lines to the printer. Returns true when lines
// were sent (the answer was Yes), whatever became of them.
bool PrintCharacteristic(tv::Application& app, const engine::TableStore& store,
                         const Printer& printer);

} // namespace tolv::app
