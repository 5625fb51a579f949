// A full redraw of the desktop with an open dialog: every view painted into the
// 80 × 25 buffer (what the application does before it waits for each event), and the
// same with the headless backend taking the buffer.
#include <benchmark/benchmark.h>

#include <memory>

#include "text/cp866.h"
#include "tv/application.h"
#include "tv/button.h"
#include "tv/desktop.h"
#include "tv/dialog.h"
#include "tv/headless_backend.h"
#include "tv/input_line.h"
#include "tv/label.h"
#include "tv/list_box.h"
#include "tv/menu_bar.h"
#include "tv/radio_buttons.h"
#include "tv/scroll_bar.h"
#include "tv/status_line.h"

using namespace tolv::tv;
using tolv::text::utf8ToCp866;

namespace {

// Sets up a desktop with a menu bar, a status line and a dialog full of controls, then times how
// fast it is painted. Each benchmark builds its own Scene before the loop, so only the painting is
// measured. The order of the members matters: the application refers to the backend, so the
// backend is made first and destroyed last.
struct Scene {
    HeadlessBackend backend;
    Application app{backend};
    Dialog dialog{Rect(1, 0, 79, 22), utf8ToCp866("Ввод параметров")};
    std::vector<std::string> rows;

    Scene() {
        Menu m;
        m.items.push_back(
            MenuItem::sub(utf8ToCp866("Исходные данные"),
                          {MenuItem::item(utf8ToCp866("~В~ыход"), cmQuit, kbAltX, "Alt+X")}));
        app.setMenuBar(std::make_unique<MenuBar>(Rect(0, 0, 80, 1), std::move(m)));
        app.setStatusLine(std::make_unique<StatusLine>(
            Rect(0, 24, 80, 25),
            std::vector<StatusItem>{{utf8ToCp866("~Alt+X~ - Выход"), kbAltX, cmQuit}}));
        // 21 rows against the 11 lines of the list box (3 to 14), so the list is longer than its
        // view.
        for (int i = 0; i < 21; ++i)
            rows.push_back(
                utf8ToCp866("Напряжение первичной обмотки           │ U1     │ В  │ 220"));
        // The dialog takes ownership; the plain pointer is kept to hand the bar to the list box
        // beside it.
        auto* bar = dialog.insert(std::make_unique<ScrollBar>(Rect(75, 3, 76, 14)));
        // The list box gets the address of rows, which must therefore stay in place as long as the
        // dialog is painted.
        dialog.insert(std::make_unique<ListBox>(Rect(2, 3, 75, 14), bar))->setList(&rows);
        dialog.insert(std::make_unique<RadioButtons>(
            Rect(3, 16, 30, 18), std::vector<std::string>{utf8ToCp866("Трёхфазная ~н~улевая"),
                                                          utf8ToCp866("Трёхфазная ~м~остовая")}));
        dialog.insert(std::make_unique<Label>(Rect(3, 15, 13, 16), utf8ToCp866("Тип схемы")));
        dialog.insert(std::make_unique<InputLine>(Rect(48, 16, 58, 17), 8))->setText("220");
        dialog.insert(std::make_unique<Button>(Rect(4, 19, 16, 21), "~O~k", cmOK));
        dialog.insert(std::make_unique<Button>(Rect(32, 19, 48, 21), utf8ToCp866("Изменить"), 1004,
                                               Button::bfDefault));
        dialog.insert(
            std::make_unique<Button>(Rect(62, 19, 74, 21), utf8ToCp866("Отмена"), cmCancel));
        app.desktop()->insertView(dialog);
    }
    // The desktop was given a reference to the dialog, which is a member here. It is taken out
    // before the members go, as the dialog is destroyed before the application.
    ~Scene() { app.desktop()->remove(dialog); }
};

void BM_PaintDesktopWithDialog(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        s.app.paint();
        benchmark::DoNotOptimize(s.app.screen().at(40, 12));
    }
}
BENCHMARK(BM_PaintDesktopWithDialog);

// The difference from the benchmark above is the cost of handing the buffer to the backend.
void BM_RedrawToBackend(benchmark::State& state) {
    Scene s;
    for (auto _ : state) s.app.redraw();
    benchmark::DoNotOptimize(s.backend.screen().at(40, 12));
}
BENCHMARK(BM_RedrawToBackend);

} // namespace
