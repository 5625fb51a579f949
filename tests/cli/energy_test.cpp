/*
 * Runs the energy command with fixed arguments and compares what it prints, as table, CSV or JSON,
 * and its exit code with values written out here. Exit code 0 covers finished and skipped curves,
 * 3 data the converter cannot work with, 2 refused arguments. Tests of printed text call runTolv
 * and split the output with linesOf, while tests of single numbers mostly go through energyJson,
 * which adds the command and the format. No test depends on another.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/run_tolv.h"

using tolv::testing::linesOf;
using tolv::testing::runTolv;
using tolv::testing::runTolvJson;

namespace {

// The arguments come by value because they are wrapped: --mode 2 becomes energy --mode 2 --format
// json. The ordered JSON type keeps keys in the order of the text, which the tests comparing lists
// of keys need; the plain type would sort them.
nlohmann::ordered_json energyJson(std::vector<std::string> args, int expectedExit = 0) {
    args.insert(args.begin(), "energy");
    args.push_back("--format");
    args.push_back("json");
    return runTolvJson<nlohmann::ordered_json>(args, expectedExit);
}

} // namespace

// Four points give five rows: one at zero current, then four evenly spaced from 21.136 A to 1480
// A. The step is (1480 - 21.136) / 3 = 486.288, so the third row stands at 21.136 + 486.288 =
// 507.424 A.
TEST(CliEnergy, ZeroCircuitTableAsTheViewerShowsIt) {
    auto r = runTolv({"energy", "--mode", "0", "--given", "angle", "--values", "30", "--circuit",
                      "zero", "--points", "4"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> expected = {
        "КПД при A = 30.000гр.",
        "┌───┬──────────┬─────────────┬───────────┬───────┐",
        "│ № │   Ток,A  │ U преобр.,В │ U двиг.,В │  КПД  │",
        "├───┼──────────┼─────────────┼───────────┼───────┤",
        "│ 1 │    0     │   144.733   │  144.709  │ 0     │",
        "│ 2 │   21.136 │   119.285   │  119.186  │ 0.753 │",
        "│ 3 │  507.424 │   114.477   │  112.092  │ 0.94  │",
        "│ 4 │  993.712 │   109.669   │  104.998  │ 0.908 │",
        "│ 5 │ 1480     │   104.861   │   97.905  │ 0.87  │",
        "└───┴──────────┴─────────────┴───────────┴───────┘",
    };
    EXPECT_EQ(linesOf(r.out), expected);
}

// The values come out falling, not in the order of the list: -30,30,15 puts 30 into the first row
// of the angle table and -30 into the third, and the curve of 30 V is printed first.
TEST(CliEnergy, GivenVoltagesShowTheAngleTableFirst) {
    auto r = runTolv({"energy", "--mode", "0", "--given", "voltage", "--values", "-30,30,15"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto lines = linesOf(r.out);
    // Ends the test on a short output before lines[8] is read past its end.
    ASSERT_GT(lines.size(), 9u);
    EXPECT_EQ(lines[0], "  Таблица соответствия угла заданному напряжению  ");
    EXPECT_EQ(lines[4], "│         30             │         80.382        │");
    EXPECT_EQ(lines[6], "│        -30             │         92.783        │");
    EXPECT_EQ(lines[8], "КПД при U зад =  30.000 В , A = 80.383гр.");
    // Three curves of 26 rows each after the 8 lines of the angle table.
    EXPECT_EQ(lines.size(), 8u + 3 * (26 + 5));
}

TEST(CliEnergy, FixedCurrentSweepJson) {
    auto j = energyJson({"--mode", "2", "--current", "600"});
    EXPECT_EQ(j["run"], "energy");
    EXPECT_EQ(j["mode"], 2);
    EXPECT_EQ(j["outcome"], "ok");
    // The JSON library compares integers and floating-point numbers by value, so 600 also matches
    // 600.0.
    EXPECT_EQ(j["given"], nlohmann::ordered_json::array({600}));
    ASSERT_EQ(j["curves"].size(), 1u);
    const auto& c = j["curves"][0];
    // The tolerance is half a unit of the last decimal written here, so a value that rounds to
    // 86.56 passes.
    EXPECT_NEAR(c["Amt"].get<double>(), 86.56, 0.005);
    EXPECT_NEAR(c["Ant"].get<double>(), 88.85, 0.005);
    EXPECT_NEAR(c["Amax"].get<double>(), 156.36, 0.005);
    EXPECT_EQ(c["tmax"], 19);
    std::vector<std::string> keys;
    for (auto it = c["points"].begin(); it != c["points"].end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"Alfa_", "Udv", "KPD", "CosFi", "Vu", "Xi", "Gam"}));
    const auto& alfa = c["points"]["Alfa_"];
    // The highest index read below is 18, so a shorter array must end the test here.
    ASSERT_EQ(alfa.size(), 19u);
    EXPECT_EQ(alfa[8], 80);
    // Amt, Ant and Amax are points of the sweep themselves: 86.56 and 88.85 follow 80 at indices 9
    // and 10, and 156.36 closes the list. They are compared without tolerance because both places
    // must hold the same number.
    EXPECT_EQ(alfa[9], c["Amt"]);
    EXPECT_EQ(alfa[10], c["Ant"]);
    EXPECT_EQ(alfa[18], c["Amax"]);
    EXPECT_NEAR(c["points"]["Udv"][10].get<double>(), -11.085, 5e-4);
    EXPECT_EQ(c["caption"], "КПД , cos F , Nu , X , G = f (U) при Iэ = 600    А");
    EXPECT_EQ(c["rows"].size(), 3u + 19 + 1);
}

TEST(CliEnergy, AllFactorsAgainstCurrentJson) {
    auto j = energyJson({"--mode", "1", "--given", "angle", "--values", "30"});
    // This is the default number of points; the arrays hold one value more, hence the 26 below.
    EXPECT_EQ(j["HowPoints"], 25);
    const auto& c = j["curves"][0];
    EXPECT_EQ(c["alpha"], 30);
    EXPECT_NEAR(c["Igr"].get<double>(), 9.8492, 5e-5);
    EXPECT_EQ(c["Imint"], 0.01);
    std::vector<std::string> keys;
    for (auto it = c["points"].begin(); it != c["points"].end(); ++it) keys.push_back(it.key());
    // Unlike mode 2, the current It_ leads here in place of the angle Alfa_, and Upr joins the
    // voltages.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"It_", "Upr", "Udv", "KPD", "CosFi", "Vu", "Xi", "Gam"}));
    EXPECT_NEAR(c["points"]["Vu"][0].get<double>(), 0.95493, 5e-6);
    EXPECT_NEAR(c["points"]["Xi"][0].get<double>(), 0.82699, 5e-6);
    EXPECT_EQ(c["points"]["It_"].size(), 26u);
}

TEST(CliEnergy, SkippedCurves) {
    // In the bridge the boundary current at 0 (taken as 0.001) degrees is below 0.01 A.
    auto some = energyJson({"--mode", "0", "--given", "angle", "--values", "30,0"});
    // One finished curve is enough for the whole run to be ok; only when no curve is left, as with
    // the single value 0 below, does the run itself count as skipped.
    EXPECT_EQ(some["outcome"], "ok");
    ASSERT_EQ(some["curves"].size(), 2u);
    EXPECT_EQ(some["curves"][0]["outcome"], "ok");
    const auto& skipped = some["curves"][1];
    EXPECT_EQ(skipped["outcome"], "skipped");
    EXPECT_EQ(skipped["tmax"], 0);
    EXPECT_TRUE(skipped["points"].empty());
    // The absence is asked through contains, since [] on a constant JSON object requires the key
    // to exist.
    EXPECT_FALSE(skipped.contains("rows"));

    auto all = energyJson({"--mode", "1", "--given", "angle", "--values", "0"});
    EXPECT_EQ(all["outcome"], "skipped");
    auto table = runTolv({"energy", "--mode", "1", "--given", "angle", "--values", "0"});
    EXPECT_EQ(table.exitCode, 0);
    EXPECT_EQ(table.out, "");
    // Tables and CSV say on standard error which curve was skipped and why; JSON
    // says it in its outcome.
    const std::string said = "tolv: curve 1 (angle 0 degrees) skipped: its boundary current Igr "
                             "= 0.006636 A is at or below 0.01 A\n";
    EXPECT_EQ(table.err, said);
    auto csv = runTolv(
        {"energy", "--mode", "0", "--given", "angle", "--values", "0,30", "--format", "csv"});
    EXPECT_EQ(csv.exitCode, 0);
    // Curves are numbered in falling order of their values, so 0 is curve 2 although it stands
    // first in the list.
    EXPECT_EQ(csv.err, "tolv: curve 2 (angle 0 degrees) skipped: its boundary current Igr "
                       "= 0.006636 A is at or below 0.01 A\n");
    auto json =
        runTolv({"energy", "--mode", "0", "--given", "angle", "--values", "0", "--format", "json"});
    EXPECT_EQ(json.err, "");
}

// The curves are worked through from 30 down to 20, and the first invalid one ends the run. In
// JSON both the run and that curve carry the outcome invalid.
TEST(CliEnergy, InvalidDataPrintsItsTableAndExits3) {
    const std::vector<std::string> args = {"energy", "--mode",   "0",       "--given",
                                           "angle",  "--values", "30,20",   "--circuit",
                                           "zero",   "--set",    "K2=0.003"};
    auto r = runTolv(args);
    EXPECT_EQ(r.exitCode, 3) << r.err;
    auto lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 17u); // one table: no curve after the invalid one
    EXPECT_EQ(lines[0], "Неверные исходные данные !!!");
    EXPECT_EQ(lines[4], "│         В данном режиме преобразователь не работает             │");
    EXPECT_EQ(lines[5], "│                       Измените данные                           │");
    EXPECT_EQ(lines[16], "└───┴──────────┴─────────────┴───────────┴───────┘");

    auto j = energyJson({"--mode", "0", "--given", "angle", "--values", "30", "--circuit", "zero",
                         "--set", "K2=0.003"},
                        3);
    EXPECT_EQ(j["outcome"], "invalid");
    EXPECT_EQ(j["curves"][0]["outcome"], "invalid");
}

// A total resistance of 1e-20 ohm keeps the factors finite, but the boundary
// current at 90 degrees that bounds the given current is no number: the run
// ends in the invalid-data table instead of naming an infinite bound.
TEST(CliEnergy, FixedCurrentWithoutBoundaryCurrentIsInvalidData) {
    const std::vector<std::string> set = {"--set", "Ra=1e-20", "--set", "Rt=0",
                                          "--set", "Rp=0",     "--set", "R4=0"};
    std::vector<std::string> args = {"energy", "--mode", "2", "--current", "100"};
    args.insert(args.end(), set.begin(), set.end());
    auto r = runTolv(args);
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_EQ(r.err, "");
    const auto lines = linesOf(r.out);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Неверные исходные данные !!!");
    EXPECT_EQ(lines[4], "│         В данном режиме преобразователь не работает             │");
    // The same arguments run again as JSON, so both formats are checked on one parameter set.
    args.push_back("--format=json");
    auto j = runTolv(args);
    EXPECT_EQ(j.exitCode, 3);
    EXPECT_EQ(nlohmann::json::parse(j.out)["outcome"], "invalid");
    // JSON has no infinity or NaN and such numbers are written as null, so the word would betray
    // one.
    EXPECT_EQ(j.out.find("null"), std::string::npos);
}

TEST(CliEnergy, CsvHasOneRowPerPoint) {
    auto r = runTolv({"energy", "--mode", "0", "--given", "angle", "--values", "30,60", "--points",
                      "4", "--format", "csv"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 1u + 2 * 5);
    EXPECT_EQ(lines[0], "k,given,given_value,given_unit,curve_alpha_deg,I_A,U_conv_V,U_motor_V,"
                        "efficiency");
    // The first 20 characters reach through the zero current and its comma, leaving the computed
    // voltages out of the comparison.
    EXPECT_EQ(lines[1].substr(0, 20), "1,angle,60,deg,60,0,");
    EXPECT_EQ(lines[6].substr(0, 20), "2,angle,30,deg,30,0,");
}

// Each case holds the arguments after the command name and a part of the expected message. A
// refused value is numbered by its place in the list as typed: 200 in 30,200 is value 2, though as
// a curve it would come first.
TEST(CliEnergy, BadUsageAndValues) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--mode", "2"}, "--mode 2 needs --current I"},
        {{"--mode", "0", "--values", "30"}, "needs --given voltage|angle"},
        {{"--mode", "0", "--given", "angle", "--current", "600"}, "mode 2 only"},
        {{"--mode", "2", "--current", "600", "--values", "30"}, "mode 2 takes --current"},
        {{"--mode", "1", "--given", "angle", "--values", "30,20"}, "mode 1 takes one value"},
        {{"--mode", "0", "--given", "angle", "--values", "1,2,3,4,5,6"}, "at most 5 values"},
        {{"--mode", "0", "--given", "angle", "--values", "30,200"},
         "value 2 \"200\": must lie between -147.455044 and 147.455044"},
        {{"--mode", "0", "--given", "voltage", "--values", "3x"}, "value 1 \"3x\": not a number"},
        {{"--mode", "2", "--current", "5"}, "must lie between 19.687504 and 1480"},
        // A long text is read in full, so its value is checked, not its length.
        {{"--mode", "2", "--current", "1480.0000001"}, "must lie between 19.687504 and 1480"},
        {{"--mode", "0", "--given", "angle", "--points", "3"}, ""},
        {{"--mode", "3"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "energy");
        auto r = runTolv(args);
        // Every case starts with --mode, so args[1] is the mode number and labels the failure.
        EXPECT_EQ(r.exitCode, 2) << c.args[1];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}
