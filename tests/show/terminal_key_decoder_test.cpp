// Key codes decoded from what terminals send, and the device attributes answer.
#include "show/terminal_key_decoder.h"

#include <gtest/gtest.h>

#include "show/terminal.h"

namespace tolv::show {
namespace {

struct KeyCase {
    // Also the test's name in GoogleTest, so it must be unique within the suite and free of spaces
    // and punctuation.
    const char* name;
    std::string bytes;
    // Function and arrow keys give two codes, 0 and then the key's number; other keys give one.
    std::vector<int> codes;
};

class DecodesKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DecodesKeys, AsTheKeyLoopReadsThem) {
    TerminalKeyDecoder decoder;
    auto codes = decoder.feed(GetParam().bytes);
    // A lone ESC could still begin a longer sequence, so codes released only by flush are added to
    // those from feed before comparing.
    const auto rest = decoder.flush();
    codes.insert(codes.end(), rest.begin(), rest.end());
    EXPECT_EQ(codes, GetParam().codes);
}

// Both line endings and the keypad's Enter give 13. Sequences with no code of their own, such as
// Shift+F5 or the start of a paste, must vanish whole and not leak their digits as typed
// characters. Alt with a letter is ESC followed by that letter, and Cyrillic arrives as UTF-8 but
// leaves as a single CP866 code.
INSTANTIATE_TEST_SUITE_P(
    Keys, DecodesKeys,
    ::testing::Values(KeyCase{"F5", "\x1b[15~", {0, 63}}, KeyCase{"F6", "\x1b[17~", {0, 64}},
                      KeyCase{"F5LinuxConsole", "\x1b[[E", {0, 63}},
                      KeyCase{"F1", "\x1bOP", {0, 59}}, KeyCase{"F10", "\x1b[21~", {0, 68}},
                      KeyCase{"Enter", "\r", {13}}, KeyCase{"LineFeed", "\n", {13}},
                      KeyCase{"KeypadEnter", "\x1bOM", {13}}, KeyCase{"Plus", "+", {43}},
                      KeyCase{"Minus", "-", {45}}, KeyCase{"KeypadPlus", "\x1bOk", {43}},
                      KeyCase{"KeypadMinus", "\x1bOm", {45}}, KeyCase{"Up", "\x1b[A", {0, 72}},
                      KeyCase{"ShiftF5", "\x1b[15;2~", {}}, KeyCase{"Paste", "\x1b[200~", {}},
                      KeyCase{"Escape", "\x1b", {27}}, KeyCase{"AltX", "\x1bx", {27, 'x'}},
                      KeyCase{"Cyrillic", "\xd0\xb6", {0xA6}}, // ж
                      KeyCase{"Several", "\x1b[15~+\x1b[17~\r", {0, 63, 43, 0, 64, 13}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalKeyDecoder, WaitsForTheRestOfASplitSequence) {
    TerminalKeyDecoder decoder;
    EXPECT_TRUE(decoder.feed("\x1b[1").empty());
    EXPECT_TRUE(decoder.waiting());
    // The held bytes and these make \x1b[17~, which is F6.
    EXPECT_EQ(decoder.feed("7~"), (std::vector<int>{0, 64}));
    // The first byte of a two-byte UTF-8 letter is held back in the same way as a partial escape
    // sequence.
    EXPECT_TRUE(decoder.feed("\xd0").empty());
    EXPECT_EQ(decoder.feed("\xbf"), (std::vector<int>{0xAF})); // п
    EXPECT_FALSE(decoder.waiting());
}

struct AnswerCase {
    const char* name;
    std::string bytes;
    bool complete;
    std::vector<int> parameters;
    // The bytes before and after the answer, joined: "a" and "z" around it give "az".
    std::string rest;
};

class ParsesDeviceAttributes : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ParsesDeviceAttributes, FromTheTerminalsAnswer) {
    const auto& c = GetParam();
    const auto answer = Terminal::parseDeviceAttributes(c.bytes);
    ASSERT_EQ(answer.has_value(), c.complete);
    // An incomplete answer has no value to look into, so such rows end here.
    if (!answer) return;
    EXPECT_EQ(answer->parameters, c.parameters);
    EXPECT_EQ(answer->rest, c.rest);
}

// The last row is a key sequence that also opens with ESC and a bracket, but lacks the question
// mark and the final c, so it must not pass for an answer.
INSTANTIATE_TEST_SUITE_P(
    Answers, ParsesDeviceAttributes,
    ::testing::Values(AnswerCase{"WithSixel", "\x1b[?62;4;22c", true, {62, 4, 22}, ""},
                      AnswerCase{"WithoutSixel", "\x1b[?1;2c", true, {1, 2}, ""},
                      AnswerCase{"KeysAround", "a\x1b[?64;4cz", true, {64, 4}, "az"},
                      AnswerCase{"Incomplete", "\x1b[?62;4", false, {}, ""},
                      AnswerCase{"Nothing", "", false, {}, ""},
                      AnswerCase{"OtherSequence", "\x1b[15~", false, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tolv::show
