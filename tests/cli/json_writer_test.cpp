// The streamed JSON is the JSON library's text, byte for byte, in both layouts.
#include "cli/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

#include "text/cp866.h"

namespace tolv::cli {
namespace {

// The same document written both ways: numbers of every size and kind, strings
// that need escaping, empty and nested containers.
struct Both {
    // The writer appends here directly. The text is complete once the outermost endObject returns;
    // the escape test below reads its string while the writer still exists.
    std::string streamed;
    // The ordered type keeps keys as inserted; a sorting one could not match the streamed text
    // byte for byte.
    nlohmann::ordered_json tree;
};

// Each writer call has its counterpart on the tree, in the same order, so a new member must be
// added to both. The layout affects only the streamed text; the caller picks the matching dump.
Both document(JsonWriter::Layout layout, unsigned seed) {
    Both d;
    JsonWriter w(d.streamed, layout);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    // Whole values such as 220 are doubles here and must be written as 220.0, while the integer
    // member further down stays -42.
    std::vector<double> numbers = {0.0,
                                   -0.0,
                                   220,
                                   0.0046,
                                   1e-5,
                                   123456789012345678.0,
                                   1e15,
                                   1e16,
                                   0.1 + 0.2,
                                   -3.5e-300,
                                   std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::denorm_min(),
                                   std::nan(""),
                                   std::numeric_limits<double>::infinity()};
    // Random values of either sign, spread over exponents from -20 to 19: draws of 0.75 and 0.6
    // give 0.25 * 10^4 = 2500.
    for (int i = 0; i < 400; ++i)
        numbers.push_back((unit(rng) - 0.5) * std::pow(10.0, std::floor(unit(rng) * 40 - 20)));
    w.beginObject();
    w.key("numbers");
    w.beginArray();
    // An ordered object keeps its members in a vector, so adding a key can move them. This
    // reference is therefore used only until count is added.
    auto& numbersTree = d.tree["numbers"] = nlohmann::ordered_json::array();
    for (double v : numbers) {
        w.number(v);
        // NaN and the infinities have no JSON form; the tree holds null for them, and the writer
        // must print the same.
        numbersTree.push_back(std::isfinite(v) ? nlohmann::ordered_json(v) : nullptr);
    }
    w.endArray();
    w.memberInteger("count", -42);
    d.tree["count"] = -42;
    const std::string awkward =
        "quote \" back \\ tab \t nl \n cr \r bs \b ff \f bell \x07 del \x7f end";
    // The key contains a newline too, so the escaping of keys is checked along with that of
    // values.
    w.memberString("text\n", awkward);
    d.tree["text\n"] = awkward;
    const std::string cp866 = "\x80\xa0\xc4\xb3\xf0 \x01 \b \f \"quoted\" a\\\\b";
    w.key("cp866");
    // The writer gets the raw code page bytes, the tree their UTF-8 form, so conversion and
    // escaping are compared together.
    w.cp866String(cp866);
    d.tree["cp866"] = text::cp866ToUtf8(cp866);
    // The library prints empty containers as [] and {} without a line break even when indenting,
    // and a streaming writer learns only at the end call that nothing came.
    w.key("empty");
    w.beginObject();
    w.key("list");
    w.beginArray();
    w.endArray();
    w.key("map");
    w.beginObject();
    w.endObject();
    w.endObject();
    d.tree["empty"]["list"] = nlohmann::ordered_json::array();
    d.tree["empty"]["map"] = nlohmann::ordered_json::object();
    w.key("nested");
    w.beginArray();
    w.beginObject();
    w.member("a", 1.5);
    w.endObject();
    w.null();
    w.endArray();
    // The inner braces, a list of pairs led by a string, become an object; the explicit array()
    // keeps the outer list an array.
    d.tree["nested"] = nlohmann::ordered_json::array({{{"a", 1.5}}, nullptr});
    w.endObject();
    return d;
}

TEST(JsonWriter, WritesTheLibrarysTextInBothLayouts) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const Both indented = document(JsonWriter::Layout::indented, seed);
        EXPECT_EQ(indented.streamed, indented.tree.dump(2));
        const Both compact = document(JsonWriter::Layout::compact, seed);
        EXPECT_EQ(compact.streamed, compact.tree.dump());
    }
}

// Each character that a JSON string must escape, with the escape written out here:
// the short forms where JSON has one, \u00XX for the other control characters.
TEST(JsonWriter, EscapesEachCharacterByItsOwnForm) {
    // A string_view lets the zero character carry its length of 1; built from a plain pointer it
    // would be empty.
    struct Case {
        std::string_view character, escaped;
    } cases[] = {
        {"\"", R"(\")"},
        {"\\", R"(\\)"},
        {"\b", R"(\b)"},
        {"\f", R"(\f)"},
        {"\n", R"(\n)"},
        {"\r", R"(\r)"},
        {"\t", R"(\t)"},
        {{"\0", 1}, R"(\u0000)"},
        {"\x01", R"(\u0001)"},
        {"\x0b", R"(\u000b)"},
        {"\x1f", R"(\u001f)"},
        {"\x7f", "\x7f"},
        {"/", "/"},
    };
    for (const Case& c : cases) {
        // The letters on both sides show that the text around an escape survives. DEL and the
        // slash must pass through unescaped.
        const std::string text = "a" + std::string(c.character) + "z";
        const std::string expected = "{\"k\":\"a" + std::string(c.escaped) + "z\"}";
        std::string streamed;
        JsonWriter w(streamed, JsonWriter::Layout::compact);
        w.beginObject();
        w.memberString("k", text);
        w.endObject();
        EXPECT_EQ(streamed, expected) << static_cast<int>(c.character[0]);
        // Code page 866 shows pictures at the control codes and a delta at 0x7f.
        const unsigned char first = static_cast<unsigned char>(c.character[0]);
        // The quote, the backslash and the slash remain for the second check, where both string
        // calls must give the same text.
        if (first < 0x20 || first == 0x7f) continue;
        std::string fromCp866;
        JsonWriter w866(fromCp866, JsonWriter::Layout::compact);
        w866.beginObject();
        w866.key("k");
        w866.cp866String(text);
        w866.endObject();
        EXPECT_EQ(fromCp866, expected) << "code page 866 " << static_cast<int>(c.character[0]);
    }
}

} // namespace
} // namespace tolv::cli
