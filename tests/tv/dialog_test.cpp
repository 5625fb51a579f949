// Modal dialogs: focus order, Tab and arrows, default button, hot letters, the data
// record, refusing to close, and the end of a script.
#include <memory>

#include "tv/button.h"
#include "tv/dialog.h"
#include "tv/input_line.h"
#include "tv/label.h"
#include "tv/radio_buttons.h"
#include "tv/static_text.h"
#include "tv_fixture.h"

using namespace tolv::tv;
using namespace tolv::tv::testing;

namespace {

constexpr Command cmChange = 1004;

// Ends with its own command, as the program's dialogs do with theirs.
class ChangeDialog : public Dialog {
public:
    using Dialog::Dialog;
    // The base class goes first, so its controls see the event before the command is tested.
    // cmChange is then turned into the result of the modal loop, and clearing the event keeps it
    // from being handled twice.
    void handleEvent(Event& e) override {
        Dialog::handleEvent(e);
        if (e.what == EventType::Command && e.command == cmChange) {
            endModal(cmChange);
            e.clear();
        }
    }
};

// A dialog like the program's value dialogs: two input lines, radio buttons, buttons.
struct Form {
    // Bounds are half-open and relative to the owner: this dialog is 50 by 14 cells, and its last
    // column and row are 59 and 16. The controls below are placed relative to the dialog's own
    // corner.
    ChangeDialog dialog{Rect(10, 3, 60, 17), cp("Проба")};
    // Borrowed pointers: insert() takes ownership and hands back the raw pointer, so these are
    // valid as long as the dialog lives.
    InputLine* first;
    InputLine* second;
    RadioButtons* radio;
    Button* ok;
    Button* change;
    Button* cancel;

    Form() {
        // The order of insertion matters twice: it is the Tab order and the order of the fields in
        // the data record. Labels take part in neither; they get the pointer of the control they
        // lead to, so that control must be inserted first.
        first = dialog.insert(std::make_unique<InputLine>(Rect(20, 2, 30, 3), 8));
        dialog.insert(std::make_unique<Label>(Rect(2, 2, 19, 3), cp("~1~-ое значение :"), first));
        second = dialog.insert(std::make_unique<InputLine>(Rect(20, 3, 30, 4), 8));
        dialog.insert(std::make_unique<Label>(Rect(2, 3, 19, 4), cp("~2~-ое значение :"), second));
        radio = dialog.insert(std::make_unique<RadioButtons>(
            Rect(3, 6, 30, 8),
            std::vector<std::string>{cp("Трёхфазная ~н~улевая"), cp("Трёхфазная ~м~остовая")}));
        ok = dialog.insert(std::make_unique<Button>(Rect(3, 10, 13, 12), "~O~k", cmOK));
        change = dialog.insert(std::make_unique<Button>(Rect(17, 10, 31, 12), cp("Изменить"),
                                                        cmChange, Button::bfDefault));
        cancel =
            dialog.insert(std::make_unique<Button>(Rect(35, 10, 47, 12), cp("Отмена"), cmCancel));
    }
};

class DialogTest : public TvTest {};

TEST_F(DialogTest, FirstSelectableControlHasTheFocusAndTabFollowsInsertionOrder) {
    Form f;
    std::vector<View*> seen;
    // Runs from inside the modal loop, when the script reaches it. It captures by reference, so
    // the form and the vector must outlive execView().
    auto record = [&] { seen.push_back(f.dialog.current()); };
    input.then(record);
    for (int i = 0; i < 6; ++i) {
        input.key(kbTab);
        input.then(record);
    }
    input.key(kbShiftTab);
    input.then(record);
    // The whole script is queued beforehand. It has no closing key; running out of input ends the
    // dialog.
    app.execView(f.dialog);
    // One entry before the first key, six after Tab, one after Shift+Tab. The sixth Tab wraps from
    // cancel to first, and Shift+Tab wraps back.
    std::vector<View*> expected = {f.first,  f.second, f.radio, f.ok,
                                   f.change, f.cancel, f.first, f.cancel};
    EXPECT_EQ(seen, expected);
}

TEST_F(DialogTest, OkWritesTheRecordBackAndCancelLeavesItUntouched) {
    // Enter arrives while the radio buttons have the focus, so it presses the default button. Its
    // cmChange writes the record back just as cmOK would; Esc drops the same edits.
    struct Case {
        KeyCode closing;
        Command result;
        bool written;
    } cases[] = {{kbEnter, cmChange, true}, {kbEsc, cmCancel, false}};
    for (const auto& c : cases) {
        HeadlessBackend in;
        Application a(in);
        Form f;
        // One field per control that holds data: two strings and the index of the chosen radio
        // button. Buttons add nothing.
        DataRecord data = {std::string("220"), std::string("15"), 1};
        in.type("5"); // replaces the selected start text of the first line
        in.key(kbTab);
        // Moves behind the existing text, so the next character is appended: "15" becomes "150"
        // rather than "0".
        in.key(kbEnd);
        in.type("0");
        in.key(kbTab);
        in.key(kbUp); // radio buttons back to item 0
        in.key(c.closing);
        Command r = a.execView(f.dialog, &data);
        EXPECT_EQ(r, c.result);
        DataRecord expected = c.written ? DataRecord{std::string("5"), std::string("150"), 0}
                                        : DataRecord{std::string("220"), std::string("15"), 1};
        EXPECT_EQ(data, expected) << "closing key " << c.closing;
    }
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonUnlessAnotherButtonHasTheFocus) {
    {
        Form f;
        input.key(kbEnter); // focus on the first input line
        EXPECT_EQ(app.execView(f.dialog), cmChange);
    }
    {
        HeadlessBackend in;
        Application a(in);
        Form f;
        // Focus set before execView() is kept when the modal loop starts, so Enter reaches this
        // button and not the default one.
        f.cancel->focus();
        in.key(kbEnter);
        EXPECT_EQ(a.execView(f.dialog), cmCancel);
    }
    {
        HeadlessBackend in;
        Application a(in);
        Form f;
        f.ok->focus();
        in.key(kbSpace);
        EXPECT_EQ(a.execView(f.dialog), cmOK);
    }
}

TEST_F(DialogTest, HotLettersPressButtonsAndFocusLabelledControls) {
    {
        Form f;
        input.key(altLatinKey('o'));
        EXPECT_EQ(app.execView(f.dialog), cmOK);
    }
    {
        // Radio buttons: their plain hot letter while focused, Alt+letter from anywhere.
        HeadlessBackend in;
        Application a(in);
        Form f;
        f.radio->focus();
        in.type(cp("м")); // plain hot letter while the radio buttons have the focus
        in.then([&] { EXPECT_EQ(f.radio->value(), 1); });
        // Cyrillic letters lie above 0x7F in code page 866, so a signed char would be negative;
        // the cast keeps the code as it is.
        in.key(altKeyForLetter(static_cast<uint8_t>(cp("н")[0])));
        in.then([&] { EXPECT_EQ(f.radio->value(), 0); });
        in.key(kbEsc);
        a.execView(f.dialog);
    }
    {
        // A plain letter goes into the focused input line, not to a button.
        HeadlessBackend in;
        Application a(in);
        Form f;
        in.type("o");
        in.key(kbEsc);
        EXPECT_EQ(a.execView(f.dialog), cmCancel);
        // Cancel does not reset the controls, so the typed text can still be read after the loop
        // has ended.
        EXPECT_EQ(f.first->text(), "o");
    }
}

TEST(HotKeys, CyrillicLettersUseTheirRussianLayoutKeyAndLatinLettersTheirOwn) {
    // Beware of the look-alikes: Cyrillic К shares a key with Latin R and gives 0x1300, while
    // Latin K gives 0x2500. A digit has no Alt key here and gives 0.
    struct Case {
        const char* letter;
        KeyCode key;
    } cases[] = {{"Ч", kbAltX}, {"ч", kbAltX}, {"x", kbAltX}, {"X", kbAltX}, {"Д", 0x2600},
                 {"Н", 0x1500}, {"К", 0x1300}, {"K", 0x2500}, {"Ф", 0x1E00}, {"А", 0x2100},
                 {"О", 0x2400}, {"З", 0x1900}, {"Г", 0x1600}, {"у", 0x1200}, {"1", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(altKeyForLetter(static_cast<uint8_t>(cp(c.letter)[0])), c.key) << c.letter;
    EXPECT_EQ(hotLetter(cp("~В~ыход")), static_cast<uint8_t>(cp("В")[0]));
    EXPECT_EQ(hotLetter("O~K~"), 'K');
    // Without a pair of tildes there is no hot letter, which is reported as 0.
    EXPECT_EQ(hotLetter("none"), 0);
}

// A dialog that refuses OK while its line is empty, as the value dialogs do.
class Checked : public Dialog {
public:
    Checked() : Dialog(Rect(10, 5, 50, 12), "") {
        line = insert(std::make_unique<InputLine>(Rect(2, 2, 12, 3), 7));
        insert(std::make_unique<Button>(Rect(2, 4, 12, 6), "Ok", cmOK, Button::bfDefault));
    }
    // Cancel must pass even with an empty line, or neither Esc nor the end of a script could close
    // the dialog. The counter grows on each call, whatever the answer.
    bool valid(Command c) override {
        ++asked;
        return c == cmCancel || !line->text().empty();
    }
    InputLine* line;
    int asked = 0;
};

TEST_F(DialogTest, ValidCanKeepADialogOpen) {
    Checked d;
    input.key(kbEnter); // refused: empty
    input.then([&] { EXPECT_TRUE(d.getState(View::sfModal)) << "still open"; });
    input.type("7");
    input.key(kbEnter);
    EXPECT_EQ(app.execView(d), cmOK);
    // One call for the refused Enter and one for the accepted; typing "7" asks nothing.
    EXPECT_EQ(d.asked, 2);
}

// No input is queued at all. The second dialog shows that exhaustion lasts beyond the loop that
// met it, and run() then returns instead of waiting for a key.
TEST_F(DialogTest, ExhaustedScriptEndsEveryModalLoopWithCancelAndTheApplication) {
    Checked d;
    EXPECT_EQ(app.execView(d), cmCancel);
    Checked again;
    EXPECT_EQ(app.execView(again), cmCancel);
    EXPECT_EQ(app.run(), cmQuit);
    EXPECT_TRUE(app.inputExhausted());
}

TEST_F(DialogTest, DialogIsDrawnWithFrameTitleShadowAndGreyPalette) {
    Form f;
    // The checks run inside the loop because the dialog is on the screen only while it is being
    // executed.
    input.then([&] {
        // Frame corners at desktop (10, 3)..(59, 16), screen rows +1.
        EXPECT_EQ(input.charAt(10, 4), 0xC9) << screenText();
        EXPECT_EQ(input.charAt(59, 17), 0xBC);
        EXPECT_NE(rowUtf8(input, 4).find(" Проба "), std::string::npos);
        EXPECT_EQ(input.attrAt(30, 4), 0x7F); // active frame: white on grey
        EXPECT_EQ(input.attrAt(11, 5), 0x70); // interior
        // Shadow right of the dialog and below it.
        EXPECT_EQ(input.attrAt(60, 6), 0x08);
        EXPECT_EQ(input.attrAt(30, 18), 0x08);
        // The default button (not focused) is green with its own text colour and a shadow.
        EXPECT_EQ(input.attrAt(28, 14), 0x2B);
        // The button's rectangle includes its shadow: its last column, 10 + 31 - 1 = 40, holds the
        // lower half block, and its second row the upper half block.
        EXPECT_EQ(input.charAt(40, 14), 0xDC);
        EXPECT_EQ(input.charAt(30, 15), 0xDF);
        // The focused input line shows its cursor.
        EXPECT_TRUE(input.cursorVisible());
        // Column 10 + 20 + 1: the text starts one cell inside the line. Row 3 + 2 + 1, the last 1
        // for the menu bar row above the desktop.
        EXPECT_EQ(input.cursorPos(), (Point{31, 6}));
    });
    input.key(kbEsc);
    app.execView(f.dialog);
}

TEST_F(DialogTest, CyanPaletteTurnsTheDialogCyanAndKeepsGreenButtons) {
    Dialog d(Rect(20, 5, 60, 12), cp("Ошибка"));
    d.setPalette(Dialog::Palette::Cyan);
    d.insert(std::make_unique<StaticText>(Rect(2, 2, 38, 3), cp("\x03Недопустимый символ !!!")));
    d.insert(std::make_unique<Button>(Rect(14, 4, 26, 6), "Ok", cmOK));
    input.then([&] {
        EXPECT_EQ(input.attrAt(30, 6), 0x3F) << "frame";
        // This cell is in the blank margin left of the centred text, so it shows that the control
        // fills its whole width.
        EXPECT_EQ(input.attrAt(23, 8), 0x30) << "static text";
        EXPECT_EQ(input.attrAt(21, 7), 0x30) << "interior";
        // The button is the one control here that can take the focus, so it is drawn in the
        // focused colour.
        EXPECT_EQ(input.attrAt(36, 10), 0x2F) << "focused button";
        EXPECT_EQ(input.attrAt(45, 10), 0x30) << "button shadow on cyan";
        EXPECT_NE(rowUtf8(input, 8).find("Недопустимый символ !!!"), std::string::npos);
    });
    input.key(kbEsc);
    app.execView(d);
}

TEST(StaticTextLayout, CentringBreaksAndWrapping) {
    struct Case {
        // \x03 centres the line it starts and \r ends a line. The literals are split after \x03
        // because a and b are hex digits and would be read as part of the escape.
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"\x03"
         "ab\r\x03"
         "abcd\rleft",
         10,
         {"    ab", "   abcd", "left"}},
        {"one two three", 7, {"one two", "three"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"\x03"
         "abc",
         3,
         {"abc"}},
    };
    // Centring pads on the left alone: "ab" in 10 columns gets (10 - 2) / 2 = 4 spaces. Wrapping
    // drops the space at the break, and a word longer than the width is cut.
    for (const auto& c : cases) EXPECT_EQ(StaticText::layout(c.text, c.width), c.lines) << c.text;
}

TEST_F(DialogTest, CentredInsertionPlacesViewsInTheMiddleOfTheirOwner) {
    Dialog d(Rect(18, 2, 58, 19), cp("О программе"));
    auto text = std::make_unique<StaticText>(Rect(1, 2, 15, 3), cp("Программа TOLV"));
    // Must be set before insert(), which works out the position. The owner is 40 wide and the text
    // 14, so it starts at (40 - 14) / 2 = 13; the left edge of 1 given above is replaced and the
    // row stays.
    text->setOptions(View::ofCenterX, true);
    auto* t = d.insert(std::move(text));
    auto button =
        std::make_unique<Button>(Rect(1, 13, 13, 15), cp("Дальше"), cmOK, Button::bfDefault);
    button->setOptions(View::ofCenterX, true);
    auto* b = d.insert(std::move(button));
    EXPECT_EQ(t->bounds(), Rect(13, 2, 27, 3));
    EXPECT_EQ(b->bounds(), Rect(14, 13, 26, 15));
}

} // namespace
