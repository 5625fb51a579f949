/*
 * Builds the printed form of the table in the store and sends it. PrintCharacteristic asks first,
 * then passes the lines from characteristicPrintLines to printAndReport; each line goes through
 * printed for its margin and cut.
 */
#include "app/printing/table_printout.h"

#include "app/printing/printout.h"
#include "tv/application.h"

namespace tolv::app {

namespace {

constexpr std::string_view kCaptionMargin = "   ";
constexpr std::string_view ShiftPrintPos = "     ";
constexpr std::size_t kPrintedLineLength = 80;

// The margin counts towards the 80 characters: with five blanks, a 78-character line loses its
// last three.
std::string printed(std::string_view margin, const std::string& line) {
    std::string out(margin);
    out += line;
    if (out.size() > kPrintedLineLength) out.resize(kPrintedLineLength);
    return out;
}

} // namespace

std::vector<std::string> characteristicPrintLines(const engine::TableStore& store) {
    const auto& s = store.StringsCharacter;
    std::vector<std::string> lines;
    lines.push_back(printed(kCaptionMargin, s[0]));
    // Slots 0 and below hold the frame, slots from 1 the rows, so the printing order is not the
    // index order. With three rows the order is 0, -4, -3, -2, 1, 2, 3, -1.
    for (int slot : {-4, -3, -2}) lines.push_back(printed(ShiftPrintPos, s[slot]));
    for (int k = 1; k <= store.CountPrintedStrings; ++k)
        lines.push_back(printed(ShiftPrintPos, s[k]));
    lines.push_back(printed(ShiftPrintPos, s[-1]));
    return lines;
}

bool PrintCharacteristic(tv::Application& app, const engine::TableStore& store,
                         const Printer& printer) {
    app.beep();
    if (!confirmPrinting(app)) return false;
    // The user is told what became of the lines; nothing else is kept of it.
    static_cast<void>(printAndReport(app, printer, characteristicPrintLines(store)));
    return true;
}

} // namespace tolv::app
