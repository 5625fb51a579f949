#pragma once
// Printing the source-data sheet: after "Вы уверены ?" the text variant of the sheet,
// lines 1 ... 7 with a margin of five blanks (empty lines stay empty apart from it),
// each cut to 80 characters.
#include <string>
#include <vector>

#include "app/printing/printer.h"
#include "engine/state.h"

namespace tolv::tv {
class Application;
}

namespace tolv::app {

std::vector<std::string> sourceDataPrintLines(const engine::Parameters& params,
                                              engine::TGraphSelect WhereGraph);

// Returns true when the lines were sent (the answer was Yes).
bool PrintSourceData(tv::Application& app, const engine::Parameters& params,
                     engine::TGraphSelect WhereGraph, const Printer& printer);

} // namespace tolv::app
