/*
 * Confirms and runs a print job while keeping the screen responsive, then reports failures and the
 * use of the fallback file. Printer::print calls back into a lambda here, which shows a notice
 * once the job proves slow and watches for Esc; its false return makes the printer end the
 * command. The notice is taken down before any result box opens.
 */
#include "app/printing/printout.h"

#include <chrono>
#include <memory>

#include "app/widgets/centred_text.h"
#include "app/widgets/front_window.h"

#include "text/catalogue.h"
#include "text/cp866.h"
#include "text/literal.h"
#include "tv/application.h"
#include "tv/desktop.h"
#include "tv/keys.h"
#include "tv/message_box.h"

namespace tolv::app {

using namespace tolv::text::literals;

namespace {

// A box wide enough for a path, centred on the desktop.
tv::Command wideBox(tv::Application& app, const std::string& text, uint16_t options) {
    tv::Rect d = app.desktop()->extent();
    const int w = 64, h = 10;
    int x = (d.width() - w) / 2, y = (d.height() - h) / 2;
    return tv::messageBoxRect(app, tv::Rect(x, y, x + w, y + h), text, options);
}

// Jobs that finish within this time show no notice, which avoids a window that only flashes up.
constexpr std::chrono::milliseconds kQuietPrintTime{500};

// "Идёт печать" with the way to end it, in front of everything.
std::unique_ptr<tv::Window> printingWindow() {
    auto w = FrontWindow::plainWindow(tv::Rect(20, 9, 60, 16));
    w->insert(std::make_unique<TMyStaticText>(2, std::string("ИДЁТ ПЕЧАТЬ"_tr)));
    w->insert(std::make_unique<TMyStaticText>(4, std::string("Esc - прервать печать"_tr)));
    return w;
}

} // namespace

bool confirmPrinting(tv::Application& app) {
    std::string text = "\x03";
    text += "Вы уверены ?"_tr;
    return tv::messageBox(app, text, tv::mfConfirmation | tv::mfYesButton | tv::mfNoButton) ==
           tv::cmYes;
}

// Needs a successful result, because it reads the value through `->`; failureMessage needs a
// failed one.
std::string fallbackMessage(const PrintResult& result) {
    std::string text = "\x03";
    text += "Принтер недоступен."_tr;
    text += "\r\x03";
    text += "Строки добавлены в файл"_tr;
    text += "\r\x03";
    text += text::utf8ToCp866(result->where);
    return text;
}

std::string failureMessage(const PrintResult& result) {
    std::string text = "\x03";
    text += "Печать не выполнена:"_tr;
    text += "\r\x03";
    text += text::utf8ToCp866(result.why());
    return text;
}

PrintResult printAndReport(tv::Application& app, const Printer& printer,
                           const std::vector<std::string>& cp866Lines) {
    // A print command that takes longer than a moment shows that printing is under
    // way; Esc then ends it, and other keys are not taken meanwhile.
    FrontWindow notice(app);
    bool shown = false;
    bool exhausted = false;
    const auto start = std::chrono::steady_clock::now();
    // Captures locals by reference, so it may only be called while this function runs. In the
    // first 500 ms it returns before reading events, so an early Esc stays queued and is seen
    // later.
    const Printer::KeepWaiting keepWaiting = [&] {
        if (std::chrono::steady_clock::now() - start < kQuietPrintTime) return true;
        if (!shown) {
            notice.adopt(printingWindow());
            notice.show();
            app.redraw();
            shown = true;
        }
        tv::Event event;
        // The zero timeout takes only events already waiting, so the printer's own loop is not
        // held up. Once input is exhausted nothing more is read, and printing goes on without a
        // way to press Esc.
        while (!exhausted && app.backend().nextEvent(event, 0)) {
            if (event.what == tv::EventType::Exhausted) exhausted = true;
            if (event.what == tv::EventType::KeyDown && event.key.code == tv::kbEsc) return false;
        }
        return true;
    };
    PrintResult result = printer.print(cp866Lines, keepWaiting);
    notice.destroy();
    // The loop above consumed the end-of-input event, so it is put back for the code that reads
    // events next.
    if (exhausted) app.putEvent(tv::Event::exhausted());
    // Failure is tested first, since `result->` is valid only when there is a value.
    if (!result)
        wideBox(app, failureMessage(result), tv::mfError | tv::mfOKButton);
    else if (result->spoolerFallback)
        wideBox(app, fallbackMessage(result), tv::mfInformation | tv::mfOKButton);
    return result;
}

} // namespace tolv::app
