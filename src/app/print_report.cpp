/*
 * Asks before printing, passes the lines to a Printer and opens a box only when the outcome needs
 * telling: an error box for a failure, an information box when the fallback file took the lines.
 * Any other result goes back to the caller silently. Box texts are code page 866, so the UTF-8
 * strings of a PrintResult are converted first.
 */
#include "app/print_report.h"

#include "text/cp866.h"
#include "text/literal.h"
#include "tv/application.h"
#include "tv/desktop.h"
#include "tv/message_box.h"

namespace tolv::app {

using namespace tolv::text::literals;

namespace {

// A box wide enough for a path, centred on the desktop.
tv::Command wideBox(tv::Application& app, const std::string& text, uint16_t options) {
    tv::Rect d = app.desktop()->extent();
    const int w = 64, h = 10;
    // On an 80 by 23 desktop the box starts at column (80 - 64) / 2 = 8 and row (23 - 10) / 2 = 6,
    // rounded down.
    int x = (d.width() - w) / 2, y = (d.height() - h) / 2;
    return tv::messageBoxRect(app, tv::Rect(x, y, x + w, y + h), text, options);
}

} // namespace

bool confirmPrinting(tv::Application& app) {
    std::string text = "\x03";
    text += "Вы уверены ?"_866;
    return tv::messageBox(app, text, tv::mfConfirmation | tv::mfYesButton | tv::mfNoButton) ==
           tv::cmYes;
}

std::string fallbackMessage(const PrintResult& result) {
    std::string text = "\x03";
    text += "Принтер недоступен."_866;
    text += "\r\x03";
    text += "Строки добавлены в файл"_866;
    text += "\r\x03";
    text += text::utf8ToCp866(result.where);
    return text;
}

std::string failureMessage(const PrintResult& result) {
    std::string text = "\x03";
    text += "Печать не выполнена:"_866;
    text += "\r\x03";
    text += text::utf8ToCp866(result.error);
    return text;
}

PrintResult printAndReport(tv::Application& app, const Printer& printer,
                           const std::vector<std::string>& cp866Lines) {
    PrintResult result = printer.print(cp866Lines);
    if (result.outcome == PrintResult::Outcome::Failed)
        wideBox(app, failureMessage(result), tv::mfError | tv::mfOKButton);
    else if (result.spoolerFallback)
        wideBox(app, fallbackMessage(result), tv::mfInformation | tv::mfOKButton);
    return result;
}

} // namespace tolv::app
