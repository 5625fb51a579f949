// Input line editing, list scrolling with its scroll bar, the scroller's Delta and
// Limit, and key decoding from terminal codes.
#include <memory>

#include "tv/dialog.h"
#include "tv/input_line.h"
#include "tv/key_decoder.h"
#include "tv/list_box.h"
#include "tv/scroll_bar.h"
#include "tv/scroller.h"
#include "tv_fixture.h"

using namespace tolv::tv;
using namespace tolv::tv::testing;

namespace {

// One editing script: the text the line starts with, its maximum length, the keys, and the text
// and cursor position they must leave.
struct EditCase {
    const char* start;
    int maxLength;
    std::vector<Event> keys;
    const char* result;
    int cursor;
};

// The starting text arrives through the data record and is wholly selected, with the cursor at its
// end. The first key decides what becomes of it: a character replaces it, Backspace or Del removes
// it, a cursor key drops the selection and keeps the text.
TEST(InputLineEditing, KeysChangeTextAndCursor) {
    auto k = [](KeyCode c) { return Event::keyDown(c); };
    auto ch = [](char c) { return Event::character(static_cast<uint8_t>(c)); };
    // An example: in "220" Left moves the cursor from 3 to 2, and Backspace then takes the middle
    // 2, leaving "20" with the cursor at 1. Four Lefts in "abc" stop at 0, and a fifth character
    // in a line of length 4 is ignored.
    const EditCase cases[] = {
        {"220", 7, {ch('5')}, "5", 1},              // start text replaced
        {"220", 7, {k(kbEnd), ch('5')}, "2205", 4}, // End keeps it
        {"220", 7, {k(kbHome), ch('1')}, "1220", 1},
        {"220", 7, {k(kbLeft), k(kbBack)}, "20", 1},
        {"220", 7, {k(kbHome), k(kbDel)}, "20", 0},
        {"220", 7, {k(kbBack)}, "", 0}, // selection removed
        {"220", 7, {k(kbDel)}, "", 0},
        {"", 4, {ch('1'), ch('2'), ch('3'), ch('4'), ch('5')}, "1234", 4}, // maximum length
        {"abc", 7, {k(kbHome), k(kbRight), k(kbRight), ch('X')}, "abXc", 3},
        {"abc", 7, {k(kbLeft), k(kbLeft), k(kbLeft), k(kbLeft), ch('-')}, "-abc", 1},
        {"", 7, {ch(' '), ch('2')}, " 2", 2},
    };
    for (const auto& c : cases) {
        HeadlessBackend in;
        Application app(in);
        Dialog d(Rect(10, 5, 40, 10), "");
        auto* line = d.insert(std::make_unique<InputLine>(Rect(2, 2, 11, 3), c.maxLength));
        DataRecord data = {std::string(c.start)};
        for (const auto& e : c.keys) in.push(e);
        // Closes the dialog so that execView() returns. The result is read from the line itself,
        // because a cancelled dialog need not hand its data back.
        in.key(kbEsc);
        app.execView(d, &data);
        EXPECT_EQ(line->text(), c.result) << "start " << c.start;
        EXPECT_EQ(line->cursorPos(), c.cursor) << "start " << c.start;
    }
}

// The view is 7 columns wide, of which the first and last are kept for the arrows, leaving columns
// 13 to 17 for text.
TEST(InputLineEditing, LongTextScrollsAndShowsArrows) {
    HeadlessBackend in;
    Application app(in);
    Dialog d(Rect(10, 5, 40, 10), "");
    auto* line = d.insert(std::make_unique<InputLine>(Rect(2, 2, 9, 3), 20)); // 5 visible
    in.type("abcdefgh");
    in.then([&] {
        // Screen column of the line: 10 + 2 = 12; row 5 + 1 + 2 = 8.
        EXPECT_EQ(in.charAt(12, 8), 0x11) << in.dump();
        // The cursor after the last character needs a cell of its own.
        EXPECT_EQ(in.row(8).substr(13, 5), "efgh ");
        // Eight characters with four scrolled off: the cursor is at 13 + 8 - 4 = 17, the last text
        // column.
        EXPECT_EQ(in.cursorPos(), (Point{17, 8}));
    });
    in.key(kbHome);
    // Back at the start nothing is hidden on the left, so the arrow is now at the right end, in
    // column 18.
    in.then([&] {
        EXPECT_EQ(in.row(8).substr(13, 5), "abcde");
        EXPECT_EQ(in.charAt(18, 8), 0x10);
    });
    in.key(kbEsc);
    app.execView(d);
    EXPECT_EQ(line->text(), "abcdefgh");
}

// A text as long as the field between its arrow cells shows whole, sign and
// first digit included, with the cursor after it: whether it was handed in or
// typed, in a field of maxLength + 2 columns.
TEST(InputLineEditing, TextThatFitsShowsWhole) {
    struct Case {
        int maxLength;
        const char* start; // handed in, or typed when `typed`
        bool typed;
    } cases[] = {
        {7, "0.00021", false}, {7, "-999.99", true},   {7, "-999.99", false},
        {4, "-123", true},     {8, "-261.781", false}, {8, "-261.781", true},
    };
    for (const Case& c : cases) {
        HeadlessBackend in;
        Application app(in);
        Dialog d(Rect(10, 5, 40, 10), "");
        // One column for the text's every possible character and one for each arrow.
        const int width = c.maxLength + 2;
        d.insert(std::make_unique<InputLine>(Rect(2, 2, 2 + width, 3), c.maxLength));
        DataRecord data = {std::string(c.typed ? "" : c.start)};
        if (c.typed) in.type(c.start);
        // The text fills all its columns and must not scroll to make room for the cursor, which
        // stands in the right arrow's cell instead: for length 7 that is column 12 + 1 + 7 = 20.
        // Scrolling would hide the sign or first digit behind an arrow.
        in.then([&] {
            const std::string shown = in.row(8).substr(12, static_cast<size_t>(width));
            EXPECT_EQ(shown, std::string(" ") + c.start + " ") << in.dump();
            EXPECT_NE(in.charAt(12, 8), 0x11);
            EXPECT_EQ(in.cursorPos(), (Point{12 + 1 + c.maxLength, 8}));
        });
        in.key(kbEsc);
        app.execView(d, &data);
    }
}

// The texts count from 1 and the list's items from 0, so item 12 reads "row 13".
std::vector<std::string> numbered(int n) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back("row " + std::to_string(i));
    return v;
}

TEST(ListScrolling, KeysMoveTheFocusScrollTheListAndMoveTheBar) {
    HeadlessBackend in;
    Application app(in);
    Dialog d(Rect(0, 0, 40, 12), "");
    // Made before the list, whose constructor takes the pointer. Both are 10 rows high; the bar's
    // ends are arrows, which leaves positions 1 to 8 for the indicator.
    auto* bar = d.insert(std::make_unique<ScrollBar>(Rect(30, 1, 31, 11)));
    auto* list = d.insert(std::make_unique<ListBox>(Rect(1, 1, 30, 11), bar));
    auto rows = numbered(30);
    list->setList(&rows);
    // Item 12 has to stay visible in 10 rows, so the top moves to 12 - 9 = 3.
    for (int i = 0; i < 12; ++i) in.key(kbDown);
    in.then([&] {
        EXPECT_EQ(list->focusedItem(), 12);
        EXPECT_EQ(list->topItem(), 3);
        EXPECT_EQ(bar->value(), 12);
        // Rows 4 … 13 visible, row 13 highlighted at the bottom (screen row 1 + 1 + 9).
        EXPECT_EQ(in.row(2).substr(2, 5), "row 4") << in.dump();
        EXPECT_EQ(in.row(11).substr(2, 6), "row 13");
        EXPECT_EQ(in.attrAt(5, 11), 0x2F);
        EXPECT_EQ(in.attrAt(5, 10), 0x30);
        // The indicator's position counts from the bar's upper arrow, so the screen row adds 1 for
        // the menu bar's row and 1 for the bar's place in the dialog.
        EXPECT_EQ(in.charAt(30, 1 + bar->indicatorPos() + 1), 0xFE);
    });
    in.key(kbEnd);
    in.then([&] {
        EXPECT_EQ(list->focusedItem(), 29);
        EXPECT_EQ(list->topItem(), 20);
        EXPECT_EQ(bar->indicatorPos(), 8) << "indicator at the bottom of the track";
    });
    // A page is 9 items, one less than the view, so a line stays in sight: 29 - 9 = 20. The click
    // on the track below uses the same step, from 1 to 10.
    in.key(kbPgUp);
    in.then([&] { EXPECT_EQ(list->focusedItem(), 20); });
    in.key(kbHome);
    in.then([&] { EXPECT_EQ(list->topItem(), 0); });
    // Clicks on the bar: the down arrow, then the track below the indicator.
    in.click({30, 11});
    in.then([&] { EXPECT_EQ(list->focusedItem(), 1); });
    in.click({30, 9});
    in.then([&] {
        EXPECT_EQ(list->focusedItem(), 10);
        EXPECT_EQ(list->topItem(), 1);
    });
    in.key(kbEsc);
    app.execView(d);
}

// The record gives the list its items and focused line when the dialog opens. Down moves the focus
// from 1 to 2; Enter writes the 2 back, Esc leaves the record at 1, and the pointer to the items
// is the same either way.
TEST(ListScrolling, ListBoxExchangesItsFocusedLineThroughTheRecord) {
    struct Case {
        KeyCode closing;
        int expected;
    } cases[] = {{kbEnter, 2}, {kbEsc, 1}};
    for (const auto& c : cases) {
        HeadlessBackend in;
        Application app(in);
        // Enter ends this dialog with OK, as the program's mode list does through its
        // default button.
        class ListDialog : public Dialog {
        public:
            using Dialog::Dialog;
            void handleEvent(Event& e) override {
                // The base class goes first, so a control that uses Enter itself can take it. Only
                // an Enter still left after that ends the dialog.
                Dialog::handleEvent(e);
                if (e.isKey(kbEnter)) {
                    endModal(cmOK);
                    // Marks the key as used, so that nothing further up acts on it as well.
                    e.clear();
                }
            }
        } d(Rect(5, 5, 75, 15), "");
        d.insert(std::make_unique<ListBox>(Rect(1, 2, 65, 5), nullptr));
        auto modes = numbered(3);
        DataRecord data = {ListBoxData{&modes, 1}};
        in.key(kbDown);
        in.key(c.closing);
        app.execView(d, &data);
        EXPECT_EQ(std::get<ListBoxData>(data[0]).focused, c.expected);
        EXPECT_EQ(std::get<ListBoxData>(data[0]).items, &modes);
    }
}

TEST(ScrollerDeltaAndLimit, ScrollBarAndKeysMoveDeltaWithinLimit) {
    HeadlessBackend in;
    Application app(in);
    Dialog d(Rect(0, 0, 78, 22), "");
    auto* bar = d.insert(std::make_unique<ScrollBar>(Rect(75, 3, 76, 14)));
    auto* sc = d.insert(std::make_unique<Scroller>(Rect(2, 3, 75, 14), nullptr, bar));
    // The text is 70 by 21 and the view 73 by 11. Downwards the offset can reach 21 - 11 = 10;
    // sideways everything fits, so it has to stay 0.
    sc->setLimit(70, 21);
    EXPECT_EQ(sc->delta(), (Point{0, 0}));
    EXPECT_EQ(bar->maxValue(), 10) << "21 lines in an 11-line view";
    // Past the end on purpose: the offset is held at 10.
    sc->scrollTo(0, 50);
    EXPECT_EQ(sc->delta().y, 10);
    sc->scrollTo(0, 0);
    in.key(kbDown);
    // The list of checks goes on from here with the offset at 0, each depending on the keys before
    // it: 1, then 10, then 9.
    in.then([&] { EXPECT_EQ(sc->delta().y, 1); });
    in.key(kbPgDn);
    in.then([&] { EXPECT_EQ(sc->delta().y, 10); });
    in.click({75, 4}); // up arrow of the bar: screen row 1 + 3
    in.then([&] {
        EXPECT_EQ(bar->value(), 9);
        EXPECT_EQ(sc->delta().y, 9) << "the bar moves the scroller";
    });
    in.key(kbLeft); // nothing to scroll sideways: left for the dialog
    in.key(kbEsc);
    app.execView(d);
    EXPECT_EQ(sc->delta().x, 0);
}

TEST(KeyDecoding, TerminalCodesBecomeClassicKeys) {
    using T = TermKey;
    auto chr = [](char32_t c) { return TermInput{T::Char, c}; };
    auto named = [](T k) { return TermInput{k, 0}; };
    struct Case {
        // Alt with a letter comes from the terminal as Esc followed by the letter, so such a case
        // has two inputs. Esc alone, or twice, is the Esc key.
        std::vector<TermInput> in;
        // Empty when the input has no key in this scheme and must be dropped.
        std::optional<KeyCode> code;
        // The code page 866 byte for a key that types a character, 0 for the others. For a
        // character the key code is the same byte.
        uint8_t ch;
    } cases[] = {
        {{named(T::F2)}, kbF2, 0},
        {{named(T::F3)}, kbF3, 0},
        {{named(T::F5)}, kbF5, 0},
        {{named(T::F6)}, kbF6, 0},
        {{named(T::F7)}, kbF7, 0},
        {{named(T::F8)}, kbF8, 0},
        {{named(T::F10)}, kbF10, 0},
        {{named(T::Up)}, kbUp, 0},
        {{named(T::Down)}, kbDown, 0},
        {{named(T::Left)}, kbLeft, 0},
        {{named(T::Right)}, kbRight, 0},
        {{named(T::Home)}, kbHome, 0},
        {{named(T::End)}, kbEnd, 0},
        {{named(T::Delete)}, kbDel, 0},
        {{named(T::Backspace)}, kbBack, 0},
        {{named(T::BackTab)}, kbShiftTab, 0},
        {{chr(0x7F)}, kbBack, 0},
        {{chr(U'\r')}, kbEnter, 0},
        {{chr(U'\t')}, kbTab, 0},
        {{chr(0x1B)}, kbEsc, 0},
        {{chr(U' ')}, kbSpace, ' '},
        {{chr(U'a')}, 'a', 'a'},
        {{chr(U'Я')}, 0x9F, 0x9F},
        {{chr(U'ё')}, 0xF1, 0xF1},
        {{chr(0x1B), chr(U'x')}, kbAltX, 0},
        {{chr(0x1B), chr(U'X')}, kbAltX, 0},
        {{chr(0x1B), chr(U'ч')}, kbAltX, 0}, // Cyrillic letter typed with Alt
        {{chr(0x1B), chr(U'Д')}, 0x2600, 0},
        {{chr(0x1B), chr(0x1B)}, kbEsc, 0},
        {{chr(0x03)}, std::nullopt, 0}, // Ctrl+C: nothing
        {{chr(U'€')}, std::nullopt, 0}, // no such character in code page 866
        {{named(T::F11)}, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        auto got = KeyDecoder::decode(c.in);
        // A mismatch ends the test here, so past this point either both hold a value or neither
        // does, and the two can be read below once the empty case is skipped.
        ASSERT_EQ(got.has_value(), c.code.has_value())
            << "input " << static_cast<uint32_t>(c.in[0].ch);
        if (!got) continue;
        EXPECT_EQ(got->code, *c.code) << "input " << static_cast<uint32_t>(c.in.back().ch);
        EXPECT_EQ(got->ch, c.ch);
    }
}

} // namespace
