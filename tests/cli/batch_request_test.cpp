// A request line into its command's words: the fields in the order of the line,
// a field named twice at its first place with its last value, numbers as their
// JSON text, and what is not a text where a text is expected refused.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "cli/batch_request.h"

using tolv::cli::CommandError;
using tolv::cli::requestWords;

namespace {

using Words = std::vector<std::string>;

TEST(RequestWords, FieldsBecomeTheCommandsWords) {
    struct Case {
        const char* line;
        Words words;
    };
    // In the second case "given" stands first and keeps that place with its last value, while
    // "run" leads the words wherever it stands. Numbers are parsed and written anew: 30.0, 1e3 and
    // -0 become 30.0, 1000.0 and 0. In the third, "Lp" follows the same rule inside "set", true
    // becomes a bare --two-set, and an empty "values" gives no word, as false does in the fourth.
    const Case cases[] = {
        {R"({"run":"out","circuit":"zero","set":{"Lp":"0.0046"},"given":"angle","values":["30","12"],"points":25})",
         {"out", "--circuit=zero", "--set=Lp=0.0046", "--given=angle", "--values=30,12",
          "--points=25", "--format=json"}},
        {R"({"given":"voltage","run":"out","given":"angle","values":[30.0, 1e3, -0]})",
         {"out", "--given=angle", "--values=30.0,1000.0,0", "--format=json"}},
        {R"({"run":"regul","set":{"Lp":"1","U1":2,"Lp":"3"},"two_set":true,"values":[]})",
         {"regul", "--set=Lp=3", "--set=U1=2", "--two-set", "--format=json"}},
        {R"( {"run":"factors","two_set":false} )", {"factors", "--format=json"}},
    };
    for (const Case& c : cases) {
        const auto words = requestWords(c.line);
        // The text after << is evaluated only when the assertion fails, so error() is not asked of
        // a good result; a failure also leaves the test before *words is read.
        ASSERT_TRUE(words) << c.line << ": " << words.error().message;
        EXPECT_EQ(*words, c.words) << c.line;
    }
}

TEST(RequestWords, WhatIsNotARequestIsRefused) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Text after a complete object makes the line not JSON, while valid JSON of another kind is
    // told that it is not an object. For {"mode":1} the lacking "run" is reported rather than the
    // unknown field, and 1 does not pass for true.
    const Case cases[] = {
        {R"({"run":"out")", "the line is not JSON"},
        {R"({"run":"out"} x)", "the line is not JSON"},
        {R"([{"run":"out"}])", "the line is not a JSON object"},
        {R"("out")", "the line is not a JSON object"},
        {R"({"mode":1})", "\"run\": expected one of out, energy, regul, factors"},
        {R"({"run":["out"]})", "\"run\": expected one of out, energy, regul, factors"},
        {R"({"run":"out","values":[["30"]]})", "\"values\": every value is a text"},
        {R"({"run":"out","values":"30"})", "\"values\": expected an array of texts"},
        {R"({"run":"out","set":{"Lp":{"a":1}}})", "\"set\": the value of Lp is not a text"},
        {R"({"run":"out","set":[1]})", "\"set\": expected an object of name -> value"},
        {R"({"run":"out","points":null})", "\"points\": expected a text or number"},
        {R"({"run":"out","two_set":1})", "\"two_set\": expected true or false"},
        {R"({"run":"out","plot":"a.png"})", "\"plot\": not a field of a request"},
    };
    for (const Case& c : cases) {
        const auto words = requestWords(c.line);
        ASSERT_FALSE(words) << c.line;
        EXPECT_EQ(words.error().message, c.message) << c.line;
        EXPECT_EQ(words.error().exitCode, 2) << c.line;
    }
}

} // namespace
