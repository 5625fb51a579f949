#include "app/printing/source_data_printout.h"

#include "app/printing/printout.h"
#include "engine/source_data.h"

namespace tolv::app {

namespace {
constexpr std::string_view ShiftPrinterPos = "     ";
}

std::vector<std::string> sourceDataPrintLines(const engine::Parameters& params,
                                              engine::TGraphSelect WhereGraph) {
    engine::SourceData sheet;
    engine::PrepareSourceData(sheet, params, WhereGraph, false);
    std::vector<std::string> lines;
    // Seven lines, and the further ones that broken lines pushed down.
    int last = 7;
    for (int k = 8; k <= 10; ++k)
        if (!sheet[k].empty()) last = k;
    for (int k = 1; k <= last; ++k) {
        std::string line = std::string(ShiftPrinterPos) + sheet[k];
        if (line.size() > engine::kSourceLineLength) line.resize(engine::kSourceLineLength);
        lines.push_back(std::move(line));
    }
    return lines;
}

bool PrintSourceData(tv::Application& app, const engine::Parameters& params,
                     engine::TGraphSelect WhereGraph, const Printer& printer) {
    if (!confirmPrinting(app)) return false;
    // The user is told what became of the lines; nothing else is kept of it.
    static_cast<void>(printAndReport(app, printer, sourceDataPrintLines(params, WhereGraph)));
    return true;
}

} // namespace tolv::app
