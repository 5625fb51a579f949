// Points where the formulas leave the range in which they describe the
// converter keep their numbers, and every output says which they are and why.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/run_tolv.h"

using tolv::testing::linesOf;
using tolv::testing::runTolv;

namespace {

struct Case {
    std::vector<std::string> args;
    std::vector<std::string> notes; // the footnote lines under the table
};

} // namespace

TEST(CliModelRange, TableFootnoteStandardErrorAndJsonNameThePoints) {
    const std::vector<Case> cases = {
        // The distortion factor 1.024 at 0 degrees, and above 1 again near the
        // largest angle, where the commutation angle grows.
        {{"energy", "--mode", "2", "--current", "1400", "--set", "Xa=0.05"},
         {"* Вне модели, точки 1-5, 14-15: Nu > 1 и X > cos F: велик угол "
          "коммутации"}},
        // In the bridge the formulas take one commutation at a time: G < 60.
        {{"energy", "--mode", "2", "--current", "1400", "--set", "Xa=0.08"},
         {"* Вне модели, точки 1-14: Nu > 1 и X > cos F: велик угол коммутации",
          "* Вне модели, точки 1-3, 13-14: G > 60 гр.: коммутации перекрываются"}},
        {{"energy", "--mode", "1", "--given", "angle", "--values", "30", "--points", "4", "--set",
          "Xa=0.08"},
         {"* Вне модели, точки 4-5: Nu > 1 и X > cos F: велик угол коммутации"}},
        // The commutation of the overload current does not end in time at any
        // angle: the largest angle shown is the clamped 0.
        {{"out", "--given", "angle", "--values", "0", "--points", "4", "--set", "Xa=0.4"},
         {"* Вне модели, точки 3-4: коммутация не успевает, макс. угла нет"}},
        // Valid everywhere.
        {{"energy", "--mode", "2", "--current", "600"}, {}},
        {{"out", "--given", "angle", "--values", "30", "--points", "4"}, {}},
        {{"regul", "--current", "5"}, {}},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const auto table = runTolv(c.args);
        ASSERT_EQ(table.exitCode, 0) << table.err;
        const auto lines = linesOf(table.out), errors = linesOf(table.err);
        ASSERT_GE(lines.size(), c.notes.size());
        ASSERT_EQ(errors.size(), c.notes.size()) << table.err;
        for (size_t i = 0; i < c.notes.size(); ++i) {
            EXPECT_EQ(lines[lines.size() - c.notes.size() + i], c.notes[i]);
            EXPECT_EQ(errors[i], "tolv: curve 1: " + c.notes[i]);
        }
        if (c.notes.empty()) {
            EXPECT_EQ(lines.back().substr(0, 3), "└");
        }

        auto csvArgs = c.args;
        csvArgs.push_back("--format=csv");
        const auto csv = runTolv(csvArgs);
        EXPECT_EQ(linesOf(csv.err), errors);

        auto jsonArgs = c.args;
        jsonArgs.push_back("--format=json");
        const auto json = runTolv(jsonArgs);
        EXPECT_EQ(json.err, "");
        const auto j = nlohmann::json::parse(json.out);
        const auto& warnings = j["curves"][0]["warnings"];
        ASSERT_TRUE(warnings.is_array());
        EXPECT_EQ(warnings.get<std::vector<std::string>>(), c.notes);
        for (size_t k = 1; k < j["curves"].size(); ++k)
            EXPECT_TRUE(j["curves"][k]["warnings"].is_array()) << k;
    }
}
