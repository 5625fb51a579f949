// A small scene of the windowing layer on the real terminal, for the terminal check
// and for trying keys by hand: menu bar, status line, F5 opens a dialog with an input
// line and buttons, Alt+X quits. With TV_DEMO_PID_FILE set, writes its process id there;
// with TV_DEMO_THROW set, F5 throws an exception that nothing catches.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "text/cp866.h"
#include "tv/application.h"
#include "tv/button.h"
#include "tv/dialog.h"
#include "tv/input_line.h"
#include "tv/label.h"
#include "tv/menu_bar.h"
#include "tv/message_box.h"
#include "tv/status_line.h"
#include "tv/terminal_backend.h"
#include "tv/terminal_error.h"

using namespace tolv::tv;
using tolv::text::utf8ToCp866;

namespace {

class Demo : public Application {
public:
    explicit Demo(Backend& b) : Application(b) {
        Menu m;
        m.items.push_back(
            MenuItem::sub(utf8ToCp866("Исходные данные"),
                          {MenuItem::item(utf8ToCp866("~И~зменение данных"), cmNew, kbF5, "F5"),
                           MenuItem::separatorLine(),
                           MenuItem::item(utf8ToCp866("~В~ыход"), cmQuit, kbAltX, "Alt+X")}));
        setMenuBar(std::make_unique<MenuBar>(Rect(0, 0, 80, 1), std::move(m)));
        setStatusLine(std::make_unique<StatusLine>(
            Rect(0, 24, 80, 25),
            std::vector<StatusItem>{{utf8ToCp866("~Alt+X~ - Выход"), kbAltX, cmQuit},
                                    {utf8ToCp866("~F10~ - Меню"), kbF10, cmMenu},
                                    {utf8ToCp866("~F5~ - Ввод данных"), kbF5, cmNew}}));
    }

    void handleEvent(Event& e) override {
        if (e.what == EventType::Command && e.command == cmNew) {
            e.clear();
            if (std::getenv("TV_DEMO_THROW")) throw std::runtime_error("demo failure");
            enterText();
        }
        Application::handleEvent(e);
    }

private:
    void enterText() {
        Dialog d(Rect(15, 5, 65, 14), utf8ToCp866("Смена значения"));
        auto* line = d.insert(std::make_unique<InputLine>(Rect(20, 2, 30, 3), 8));
        d.insert(std::make_unique<Label>(Rect(3, 2, 19, 3), utf8ToCp866("~З~начение :"), line));
        d.insert(std::make_unique<Button>(Rect(3, 5, 15, 7), utf8ToCp866("Ввод"), cmOK,
                                          Button::bfDefault));
        d.insert(std::make_unique<Button>(Rect(35, 5, 47, 7), utf8ToCp866("Отмена"), cmCancel));
        DataRecord data = {text_};
        if (execView(d, &data) == cmOK) {
            text_ = std::get<std::string>(data[0]);
            messageBox(*this, "\x03" + utf8ToCp866("Введено: ") + text_,
                       mfInformation | mfOKButton);
        }
    }
    std::string text_ = "220";
};

} // namespace

int main() {
    if (const char* pidFile = std::getenv("TV_DEMO_PID_FILE"))
        std::ofstream(pidFile) << ::getpid() << "\n";
    try {
        TerminalBackend terminal;
        Demo demo(terminal);
        demo.run();
    } catch (const TerminalError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
