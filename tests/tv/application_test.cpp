// The application object: menu bar, status line, item keys, the application's own
// group, message boxes, suspend and resume.
#include <memory>
#include <vector>

#include "tv/button.h"
#include "tv/dialog.h"
#include "tv/menu_bar.h"
#include "tv/message_box.h"
#include "tv/static_text.h"
#include "tv/status_line.h"
#include "tv/texts.h"
#include "tv/window.h"
#include "tv_fixture.h"

using namespace tolv::tv;
using namespace tolv::tv::testing;

namespace {

// The tests compare these by value, so each must differ from the others and from every framework
// command used here.
constexpr Command cmCalcOut = 1006, cmSetDefault = 1007, cmCalcPower = 1017;

// An application with the program's kind of menu that records the commands it gets.
class RecordingApp : public Application {
public:
    // The bar takes row 0 and the status line row 24. Rect's right and bottom edges are exclusive,
    // so Rect(0, 24, 80, 25) is one row high and rows 1 to 23 are left for the desktop.
    explicit RecordingApp(Backend& b) : Application(b) {
        Menu m;
        m.items.push_back(MenuItem::sub(
            cp("Исходные данные"),
            {MenuItem::item(cp("~И~зменение данных"), cmNew, kbF5, "F5"),
             MenuItem::item(cp("Значения по ~у~молчанию"), cmSetDefault), MenuItem::separatorLine(),
             MenuItem::item(cp("~С~читать с диска"), cmOpen, kbF3, "F3"),
             MenuItem::item(cp("~З~аписать на диск"), cmSave, kbF2, "F2"),
             MenuItem::item(cp("~В~ыход"), cmQuit, kbAltX, "Alt+X")}));
        m.items.push_back(
            MenuItem::sub(cp("Выбор характеристик"),
                          {MenuItem::item(cp("~В~нешние и ограничительные"), cmCalcOut, kbF6, "F6"),
                           MenuItem::item(cp("~Э~нергетические"), cmCalcPower, kbF7, "F7")}));
        setMenuBar(std::make_unique<MenuBar>(Rect(0, 0, 80, 1), std::move(m)));
        // Each item holds its text, its key and the command it issues; the part between tildes is
        // drawn highlighted. F5 and Alt+X also stand in the menu with the same commands.
        setStatusLine(std::make_unique<StatusLine>(
            Rect(0, 24, 80, 25), std::vector<StatusItem>{{cp("~Alt+X~ - Выход"), kbAltX, cmQuit},
                                                         {cp("~F10~ - Меню"), kbF10, cmMenu},
                                                         {cp("~F5~ - Ввод данных"), kbF5, cmNew}}));
    }
    void handleEvent(Event& e) override {
        // Recorded before the base class gets the event, so the list does not depend on what
        // handling does to it. cmQuit is left out; tests see it as the result of run().
        if (e.what == EventType::Command && e.command != cmQuit) commands.push_back(e.command);
        Application::handleEvent(e);
    }
    std::vector<Command> commands;
};

class AppTest : public ::testing::Test {
protected:
    // Declared before app because app is built on it: members are constructed in this order and
    // destroyed in reverse, so the backend outlives the application.
    HeadlessBackend input;
    RecordingApp app{input};
    // The leading newline puts the dump on a line of its own in a failure message, which keeps the
    // columns aligned.
    std::string screenText() const { return "\n" + input.dump(); }
};

TEST_F(AppTest, ScreenHasMenuBarDesktopAndStatusLineInTheStandardColours) {
    // The script is queued first and played by run(). A then() callback runs when its turn in the
    // script comes, so it sees the screen as the steps before it left it. With no quit in the
    // script, run() returns when the script is used up.
    input.then([&] {
        EXPECT_EQ(tolv::text::cp866ToUtf8(input.row(0).substr(0, 40)),
                  "  Исходные данные  Выбор характеристик  ")
            << screenText();
        // The high half of an attribute is the background and the low half the text colour: 0x70
        // is black on grey, 0x17 grey on blue, 0x74 red on grey.
        EXPECT_EQ(input.attrAt(5, 0), 0x70);
        EXPECT_EQ(input.charAt(40, 12), Desktop::kPattern);
        EXPECT_EQ(input.attrAt(40, 12), 0x17);
        // Code page 866 has one byte per column, so substr counts columns as long as it is applied
        // before the conversion to UTF-8. Each item has a blank on both sides: the first fills
        // columns 0 to 14, the second 15 to 26, and the third starts at 27.
        EXPECT_EQ(tolv::text::cp866ToUtf8(input.row(24).substr(0, 48)),
                  " Alt+X - Выход  F10 - Меню  F5 - Ввод данных    ");
        EXPECT_EQ(input.attrAt(1, 24), 0x74) << "highlighted key text";
        EXPECT_EQ(input.attrAt(7, 24), 0x70);
    });
    app.run();
}

// The menu stays closed throughout: F6, F7, F2 and F3 belong to its items and still work. F5 is
// known to both the menu and the status line but must give one command, not two.
TEST_F(AppTest, ItemKeysAndStatusKeysIssueCommandsWhileIdle) {
    input.key(kbF5);
    input.key(kbF6);
    input.key(kbF7);
    input.key(kbF2);
    input.key(kbF3);
    input.key(kbAltX);
    input.key(kbF5); // never reached: Alt+X has quit
    EXPECT_EQ(app.run(), cmQuit);
    EXPECT_EQ(app.commands, (std::vector<Command>{cmNew, cmCalcOut, cmCalcPower, cmSave, cmOpen}));
    // The last F5 is still in the script, which shows that the quit ended the loop and not the end
    // of the input.
    EXPECT_FALSE(app.inputExhausted());
}

TEST_F(AppTest, MenuNavigationWithF10ArrowsEnterAndHotLetters) {
    // F10 selects the first title without opening its box. Enter or Down then opens the box with
    // its first item selected, so F10, Down, Down, Enter takes the second item. The small "з"
    // finds "~З~аписать", so hot letters ignore case in Cyrillic too.
    struct Case {
        std::vector<Event> keys;
        Command expected;
    } cases[] = {
        {{Event::keyDown(kbF10), Event::keyDown(kbEnter), Event::keyDown(kbEnter)}, cmNew},
        {{Event::keyDown(kbF10), Event::keyDown(kbDown), Event::keyDown(kbDown),
          Event::keyDown(kbEnter)},
         cmSetDefault},
        // Down from the second item skips the separator.
        {{Event::keyDown(kbF10), Event::keyDown(kbDown), Event::keyDown(kbDown),
          Event::keyDown(kbDown), Event::keyDown(kbEnter)},
         cmOpen},
        {{Event::keyDown(kbF10), Event::keyDown(kbRight), Event::keyDown(kbDown),
          Event::keyDown(kbDown), Event::keyDown(kbEnter)},
         cmCalcPower},
        {{Event::keyDown(kbF10), Event::keyDown(kbDown),
          Event::character(static_cast<uint8_t>(cp("з")[0]))},
         cmSave},
        // An item key works with the menu open.
        {{Event::keyDown(kbF10), Event::keyDown(kbDown), Event::keyDown(kbF6)}, cmCalcOut},
        // Esc closes the box, the second Esc leaves the menu: nothing chosen.
        {{Event::keyDown(kbF10), Event::keyDown(kbDown), Event::keyDown(kbEsc),
          Event::keyDown(kbEsc)},
         0},
    };
    for (const auto& c : cases) {
        // A new backend and application for each case, so that no recorded command or open menu
        // carries over to the next.
        HeadlessBackend in;
        RecordingApp a(in);
        for (const auto& e : c.keys) in.push(e);
        a.run();
        std::vector<Command> expected;
        // An expected command of 0 stands for an empty list: the case must issue nothing at all.
        if (c.expected) expected.push_back(c.expected);
        EXPECT_EQ(a.commands, expected) << "case ending in " << c.keys.back().key.code;
    }
}

TEST_F(AppTest, OpenMenuShowsItsBoxWithKeyTextsAndSelection) {
    input.key(kbF10);
    input.key(kbDown);
    // The first Down opened the box on its first item; this one moves to the second. The box's
    // frame is on row 1, so item n is on row n + 1: the selected item is on row 3 and the
    // separator, third in the list, on row 4.
    input.key(kbDown);
    input.then([&] {
        EXPECT_EQ(input.attrAt(2, 0), 0x20) << "selected title green" << screenText();
        std::string row2 = rowUtf8(input, 2);
        EXPECT_NE(row2.find("Изменение данных"), std::string::npos) << screenText();
        EXPECT_NE(row2.find("F5"), std::string::npos);
        EXPECT_EQ(input.attrAt(4, 2), 0x74) << "hot letter И in red";
        EXPECT_EQ(input.attrAt(4, 3), 0x20) << "second item selected";
        EXPECT_NE(rowUtf8(input, 4).find("├"), std::string::npos) << "separator";
    });
    // One Esc for the box and one for the bar. The desktop must then be drawn again where the box
    // was.
    input.key(kbEsc);
    input.key(kbEsc);
    input.then(
        [&] { EXPECT_EQ(rowUtf8(input, 2).find("Изменение"), std::string::npos) << screenText(); });
    app.run();
}

TEST_F(AppTest, StatusLineAndMenuDoNothingWhileADialogRuns) {
    Dialog d(Rect(20, 5, 60, 12), "");
    d.insert(std::make_unique<Button>(Rect(2, 3, 12, 5), "Ok", cmOK, Button::bfDefault));
    // If either key got past the dialog, F5 would leave a command in the list, and F10 would open
    // the menu and take the Enter meant for the default button.
    input.key(kbF5);
    input.key(kbF10);
    input.key(kbEnter);
    EXPECT_EQ(app.execView(d), cmOK);
    EXPECT_TRUE(app.commands.empty());
}

TEST_F(AppTest, MouseOnTheStatusLineAndMenu) {
    // Column 16 is the "F" of "F10", and column 3 below is inside "Alt+X". A change to the item
    // texts moves these places.
    input.click({16, 24}); // "F10 - Меню"
    input.key(kbEnter);    // opens the first submenu
    input.key(kbEnter);    // chooses its first item
    input.click({3, 24});  // "Alt+X - Выход"
    app.run();
    // A click on the item sends cmMenu as a command, so it is recorded here; the F10 key in the
    // navigation test opens the menu without leaving one.
    EXPECT_EQ(app.commands, (std::vector<Command>{cmMenu, cmNew}));
    EXPECT_FALSE(app.inputExhausted());
}

TEST_F(AppTest, MessageBoxLayoutTitleTextAndButtons) {
    struct Case {
        uint16_t options;
        const char* title;
        std::vector<const char*> buttons;
    } cases[] = {{mfWarning | mfYesButton | mfNoButton, "Предупреждение", {"Да", "Нет"}},
                 {mfError | mfOKButton, "Ошибка", {"ОК"}},
                 {mfInformation | mfOKButton, "Информация", {"ОК"}},
                 {mfConfirmation | mfYesNoCancel, "Подтверждение", {"Да", "Нет", "Отмена"}}};
    for (const auto& c : cases) {
        HeadlessBackend in;
        RecordingApp a(in);
        in.then([&] {
            // 40 × 9 centred on the desktop: columns 20 … 59, screen rows 8 … 16.
            EXPECT_EQ(in.charAt(20, 8), 0xC9) << in.dump();
            EXPECT_EQ(in.charAt(59, 16), 0xBC);
            EXPECT_NE(rowUtf8(in, 8).find(std::string(" ") + c.title + " "), std::string::npos);
            // The text is 26 columns wide inside a frame of 38, which leaves 6 on each side. The
            // next line has 13 columns, and the odd spare column goes to its left: 13 before, 12
            // after.
            EXPECT_EQ(tolv::text::cp866ToUtf8(in.row(10).substr(20, 40)),
                      "║      Исходные данные изменены и      ║")
                << in.dump();
            EXPECT_EQ(tolv::text::cp866ToUtf8(in.row(11).substr(20, 40)),
                      "║             не сохранены.            ║");
            std::string row = rowUtf8(in, 14);
            size_t at = 0;
            for (const char* b : c.buttons) {
                // Each search starts where the last label was found, so the labels must also stand
                // in this order from left to right. The positions are UTF-8 bytes, not columns,
                // and serve for order alone.
                size_t p = row.find(b, at);
                EXPECT_NE(p, std::string::npos) << c.title << ": " << b << "\n" << in.dump();
                at = p;
            }
        });
        in.key(kbEnter); // the first button is the default and has the focus
        // \x03 at the start of a line centres it and \r ends the line. A hex escape takes in every
        // hex digit after it, so a text that began with a Latin letter from A to F would need the
        // literal split after \x03.
        Command r = messageBox(
            a, cp("\x03Исходные данные изменены и\r\x03не сохранены.\r\x03Выйти из программы ?"),
            c.options);
        EXPECT_EQ(r, (c.options & mfYesButton) ? cmYes : cmOK) << c.title;
    }
}

TEST_F(AppTest, MessageBoxButtonsByHotLetterAndEsc) {
    // A hot letter works with Alt and also alone, since the box has no input line to take it. Esc
    // gives cmCancel even though this box has no cancel button.
    struct Case {
        Event key;
        Command result;
    } cases[] = {{Event::keyDown(altKeyForLetter(static_cast<uint8_t>(cp("Н")[0]))), cmNo},
                 {Event::keyDown(altLatinKey('y')), cmNo}, // Н sits on the Y key
                 {Event::character(static_cast<uint8_t>(cp("д")[0])), cmYes},
                 {Event::keyDown(kbTab), cmCancel}, // Tab, then the script ends
                 {Event::keyDown(kbEsc), cmCancel}};
    for (const auto& c : cases) {
        HeadlessBackend in;
        RecordingApp a(in);
        in.push(c.key);
        // Tab moves the focus but chooses nothing, so this case needs Enter as well.
        if (c.key.key.code == kbTab) in.key(kbEnter);
        Command r = messageBox(a, cp("\x03Файл существует."), mfWarning | mfYesButton | mfNoButton);
        if (c.key.key.code == kbTab)
            EXPECT_EQ(r, cmNo) << "Tab moves to Нет, Enter presses it";
        else
            EXPECT_EQ(r, c.result) << c.key.key.code;
    }
}

// Left and Right walk the row of buttons (wrapping as Tab does); Up and Down do not
// move it; Enter presses the button that has the focus.
TEST_F(AppTest, MessageBoxArrowsMoveTheFocusAlongTheButtons) {
    // The focus starts on the first button. With three buttons, Left twice goes from Да round to
    // Отмена and then to Нет, hence cmNo; a single button keeps the focus whatever the arrows do.
    struct Case {
        uint16_t options;
        std::vector<KeyCode> keys;
        Command result;
    } cases[] = {{mfYesButton | mfNoButton, {kbRight}, cmNo},
                 {mfYesButton | mfNoButton, {kbRight, kbLeft}, cmYes},
                 {mfYesButton | mfNoButton, {kbLeft}, cmNo},
                 {mfYesButton | mfNoButton, {kbRight, kbRight}, cmYes},
                 {mfYesButton | mfNoButton, {kbDown, kbUp}, cmYes},
                 {mfYesNoCancel, {kbRight, kbRight}, cmCancel},
                 {mfYesNoCancel, {kbLeft, kbLeft}, cmNo},
                 {mfOKButton, {kbRight, kbLeft}, cmOK}};
    for (const auto& c : cases) {
        HeadlessBackend in;
        RecordingApp a(in);
        for (KeyCode k : c.keys) in.key(k);
        in.key(kbEnter);
        Command r = messageBox(a, cp("\x03Выйти из программы ?"), mfWarning | c.options);
        EXPECT_EQ(r, c.result) << "case with " << c.keys.size() << " keys, first " << c.keys[0];
    }
}

// On screen the focus is seen to move: after Right "Нет" has the colour "Да" had.
TEST_F(AppTest, MessageBoxShowsTheButtonTheArrowReached) {
    // Buttons of the 40-column box, row 14: "Да" at columns 29 … 38, "Нет" at 41 … 50.
    uint8_t focusedBefore = 0, otherBefore = 0;
    // Columns 30 and 42 are one cell inside the left edges of the two buttons. The colours are
    // compared with each other and not with fixed values, so a change of palette does not break
    // the test.
    input.then([&] {
        EXPECT_NE(rowUtf8(input, 14).find("Да"), std::string::npos) << screenText();
        focusedBefore = input.attrAt(30, 14);
        otherBefore = input.attrAt(42, 14);
        // Without this difference the check after Right would pass even if the focus had not
        // moved.
        EXPECT_NE(focusedBefore, otherBefore) << screenText();
    });
    input.key(kbRight);
    input.then([&] {
        EXPECT_EQ(input.attrAt(42, 14), focusedBefore) << "Нет has the focus" << screenText();
        EXPECT_NE(input.attrAt(30, 14), focusedBefore) << screenText();
    });
    input.key(kbEnter);
    EXPECT_EQ(messageBox(app, cp("\x03Выйти из программы ?"), mfWarning | mfYesButton | mfNoButton),
              cmNo);
}

// The box grows to its text: a line longer than 35 columns widens it (centred on the
// desktop), more than 4 lines make it higher; every line then shows whole.
TEST_F(AppTest, MessageBoxGrowsToShowEveryLineWhole) {
    // The 40-column line needs a box 46 wide, which starts at column (80 - 46) / 2 = 17. Six lines
    // are two more than four, so the height is 9 + 2 = 11 and the top row 1 + (23 - 11) / 2 = 7.
    struct Case {
        const char* text;
        std::vector<const char*> lines;
        int width, height;
    } cases[] = {
        {"\x03Такой файл не существует", {"Такой файл не существует"}, 40, 9},
        {"\x03Формат файла не соответствует требуемому",
         {"Формат файла не соответствует требуемому"},
         46,
         9},
        {"\x03один\r\x03два\r\x03три\r\x03четыре\r\x03пять\r\x03шесть",
         {"один", "два", "три", "четыре", "пять", "шесть"},
         40,
         11},
    };
    for (const auto& c : cases) {
        HeadlessBackend in;
        RecordingApp a(in);
        in.then([&] {
            // Centred on the desktop (screen rows 1 ... 23).
            const int x = (80 - c.width) / 2, y = 1 + (23 - c.height) / 2;
            EXPECT_EQ(in.charAt(x, y), 0xC9) << c.width << screenText();
            EXPECT_EQ(in.charAt(x + c.width - 1, y + c.height - 1), 0xBC) << in.dump();
            // Text starts two rows below the top edge and the button label is three rows above the
            // end of the box. With six lines in a box at row 7 the text fills rows 9 to 14 and the
            // label is on row 15.
            for (size_t i = 0; i < c.lines.size(); ++i)
                EXPECT_NE(rowUtf8(in, y + 2 + static_cast<int>(i)).find(c.lines[i]),
                          std::string::npos)
                    << c.lines[i] << "\n"
                    << in.dump();
            EXPECT_NE(rowUtf8(in, y + c.height - 3).find("ОК"), std::string::npos) << in.dump();
        });
        in.key(kbEnter);
        EXPECT_EQ(messageBox(a, cp(c.text), mfError | mfOKButton), cmOK);
    }
}

TEST_F(AppTest, WindowsInTheApplicationsGroupStayInFrontOfDialogs) {
    Window header(Rect(10, 1, 70, 4));
    // A window that cannot be selected never becomes the active one, so it keeps its single frame
    // and leaves the keys to the dialog.
    header.setOptions(View::ofSelectable, false);
    header.setFlags(0);
    header.insert(std::make_unique<StaticText>(Rect(1, 1, 59, 2), cp("\x03РАСЧЕТ")));
    // The header is a local object placed straight in the application's group, beside the desktop
    // and not inside it. Its rows are therefore screen rows, while the dialog's row 0 is the
    // desktop's first row, screen row 1.
    app.insertView(header);
    // A dialog on the desktop that covers the header's rows.
    Dialog d(Rect(5, 0, 75, 10), cp("Диалог"));
    d.insert(std::make_unique<Button>(Rect(2, 6, 12, 8), "Ok", cmOK, Button::bfDefault));
    input.then([&] {
        EXPECT_NE(rowUtf8(input, 2).find("РАСЧЕТ"), std::string::npos) << screenText();
        EXPECT_EQ(input.charAt(10, 1), 0xDA) << "plain window, single frame (never active)";
        EXPECT_EQ(input.attrAt(30, 2), 0x1F) << "blue window text";
        EXPECT_EQ(input.charAt(5, 1), 0xC9) << "the dialog itself is drawn beside it";
    });
    input.key(kbEnter);
    EXPECT_EQ(app.execView(d), cmOK);
    // The application belongs to the fixture and outlives this local window, so the window must be
    // taken out before the test returns.
    app.remove(header);
}

TEST_F(AppTest, SuspendAndResumeRedrawTheWholeScreen) {
    // Suspending from inside the script tests it while the loop is running, with a screen already
    // drawn.
    input.then([&] {
        app.suspend();
        EXPECT_TRUE(input.isSuspended());
        int writes = input.writeCount();
        app.redraw(); // nothing goes to a suspended backend
        EXPECT_EQ(input.writeCount(), writes);
        app.resume();
        EXPECT_FALSE(input.isSuspended());
        // Exactly one more write: the whole screen goes out in one piece on resume, though the
        // redraw during the suspension wrote nothing.
        EXPECT_EQ(input.writeCount(), writes + 1);
        EXPECT_EQ(tolv::text::cp866ToUtf8(input.row(0).substr(0, 17)), "  Исходные данные")
            << screenText();
        EXPECT_EQ(input.charAt(40, 12), Desktop::kPattern);
    });
    app.run();
    EXPECT_EQ(input.suspendCount(), 1);
    EXPECT_EQ(input.resumeCount(), 1);
}

// Needs no application, since the texts are plain data.
TEST(Texts, FrameworkTextsInCodePage866) {
    EXPECT_EQ(tolv::text::cp866ToUtf8(texts::kWarning()), "Предупреждение");
    // These are Cyrillic letters and the next text has Latin ones. They look the same in the
    // source but differ in bytes and in the hot letter they answer to, so neither can be pasted
    // over the other.
    EXPECT_EQ(tolv::text::cp866ToUtf8(texts::kOK()), "О~К~");
    EXPECT_EQ(tolv::text::cp866ToUtf8(texts::kFileOK), "O~K~");
    EXPECT_EQ(texts::kFileOK[0], 'O') << "the file dialog's OK has Latin letters";
    std::string months;
    // Joining the names checks their number, order and spelling in one comparison; the blank after
    // each name explains the one at the end of the expected text.
    for (auto m : texts::kMonths()) months += tolv::text::cp866ToUtf8(m) + " ";
    EXPECT_EQ(months, "Янв Фев Мар Апр Май Июн Июл Авг Сен Окт Ноя Дек ");
}

} // namespace
