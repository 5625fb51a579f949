/*
 * Runs the `regul` command and checks its tables, JSON, CSV, plot and exit codes against fixed
 * numbers, and its largest angle against the `out`, `energy` and `factors` commands. A successful
 * run gives four curves: the first at the current passed with --current, the last at the overload
 * current, 1480 A with the default data. The tests mostly find a curve by that position. Many line
 * numbers are sums of the curves' point counts, so a change in the number of points moves the
 * expectations in several tests.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/run_tolv.h"

using tolv::testing::linesOf;
using tolv::testing::runTolv;
using tolv::testing::runTolvJson;

namespace {

// Takes the arguments by value because it adds to them: the command's name must come first, and
// the format goes last.
nlohmann::json regulJson(std::vector<std::string> args) {
    args.insert(args.begin(), "regul");
    args.push_back("--format=json");
    return runTolvJson(args);
}

} // namespace

TEST(CliRegul, JsonOfTheZeroCircuitAtFiveAmps) {
    auto j = regulJson({"--circuit", "zero", "--current", "5"});
    EXPECT_EQ(j["run"], "regul");
    EXPECT_EQ(j["outcome"], "ok");
    ASSERT_EQ(j["curves"].size(), 4u);
    const auto& c = j["curves"][0];
    EXPECT_EQ(c["Id"].get<double>(), 5);
    EXPECT_NEAR(c["Alfat"].get<double>(), 30.10, 0.005);
    EXPECT_NEAR(c["Amax_"].get<double>(), 164.91, 0.005);
    ASSERT_EQ(c["tmax"], 18);
    for (const char* name : {"Alfa_", "Upr", "Udv"}) EXPECT_EQ(c["points"][name].size(), 18u);
    // The control voltage is given only for a run with --against voltage, which this one is not.
    EXPECT_FALSE(c["points"].contains("Uynp"));
    // The points fit a step of 10 degrees, so the first four are at 0, 10, 20 and 30. These all
    // lie below Alfat = 30.10 and share one motor voltage.
    for (int p = 0; p < 4; ++p) EXPECT_NEAR(c["points"]["Udv"][p].get<double>(), 144.85, 0.005);
    EXPECT_EQ(c["caption"], "Регулировочная характеристика при Id =  5 А");
    EXPECT_EQ(c["rows"].size(), 18u + 4u); // rulers, heading and rows

    // The counts fit 10-degree steps from 0 with a last point at Amax_ itself. For 164.91 that is
    // 0 to 160, 17 points, and one more: 18. For 147.46 it is 0 to 140, 15 points, and one more:
    // 16.
    const int points[] = {18, 18, 17, 16};
    const double amax[] = {164.91, 164.24, 156.45, 147.46};
    for (int a = 0; a < 4; ++a) {
        EXPECT_EQ(j["curves"][a]["tmax"], points[a]) << a;
        EXPECT_NEAR(j["curves"][a]["Amax_"].get<double>(), amax[a], 0.005) << a;
    }
    EXPECT_NEAR(j["curves"][1]["Id"].get<double>(), 42.194, 0.0005);
    EXPECT_EQ(j["curves"][1]["Alfat"].get<double>(), 0);
    EXPECT_EQ(j["curves"][3]["Id"].get<double>(), 1480);
}

TEST(CliRegul, TableOfTheBridgeAtTheOverloadCurrent) {
    // The current given here equals the overload current, so the first and the fourth table show
    // the same curve, with 16 rows each.
    auto r = runTolv({"regul", "--current", "1480"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = linesOf(r.out);
    // Four tables of caption, three heading lines, rows and bottom ruler.
    ASSERT_EQ(lines.size(), 4u * 5u + 16u + 18u + 17u + 16u);
    EXPECT_EQ(lines[0], "Регулировочная характеристика при Id = 1480 А");
    EXPECT_EQ(lines[1], "┌───┬─────────────────┬─────────────┬───────────┬───────────────┐");
    EXPECT_EQ(lines[2], "│ № │ Угол управ.,гр. │ U преобр.,В │ U двиг.,В │ Макс.угол,гр. │");
    EXPECT_EQ(lines[3], "├───┼─────────────────┼─────────────┼───────────┼───────────────┤");
    // The overload curve: continuous conduction from 0 degrees up to am, where
    // the motor voltage is the limiting voltage of the external run (-272.81 V).
    const size_t overload = 3 * 5 + 16 + 18 + 17;
    EXPECT_EQ(lines[overload], "Регулировочная характеристика при Id = 1480 А");
    EXPECT_EQ(lines[overload + 4],
              "│ 1 │        0        │   247.003   │  240.047  │    147.455    │");
    // The 16th row is the one at the largest angle, not at a multiple of 10 degrees. The motor
    // voltage stays 6.956 V below the converter voltage, as in the first row: 247.003 - 240.047
    // and -265.839 + 272.795.
    EXPECT_EQ(lines[overload + 4 + 15],
              "│16 │      147.455    │  -265.839   │ -272.795  │    147.455    │");
    EXPECT_EQ(lines.back(), "└───┴─────────────────┴─────────────┴───────────┴───────────────┘");
}

TEST(CliRegul, AgainstVoltagePrintsTheFourControlSystemTables) {
    auto r = runTolv(
        {"regul", "--current", "5", "--against", "voltage", "--set", "Uon=10", "--set=Ucm=-5"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = linesOf(r.out);
    std::vector<size_t> captions;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == "Регулировочная характеристика системы управления при")
            captions.push_back(i);
    // An ASSERT, since the first and the fourth caption are indexed below.
    ASSERT_EQ(captions.size(), 4u);
    // After the four regulation tables.
    EXPECT_EQ(captions[0], 4u * 5u + 18u + 18u + 17u + 16u);
    const size_t c = captions[0];
    EXPECT_EQ(lines[c + 1], "Id=5 , Uсм-5 В, Uопmax =10 В");
    EXPECT_EQ(lines[c + 2], "┌───┬───────────────────────┬───────────────────────┐");
    EXPECT_EQ(lines[c + 3], "│ N │ Напряжение управления │ Угол управления град. │");
    EXPECT_EQ(lines[c + 4], "├───┼───────────────────────┼───────────────────────┤");
    // Point 1 at 0 degrees: Uon + Ucm.
    EXPECT_EQ(lines[c + 5], "│ 1 │        5              │         0             │");
    EXPECT_EQ(lines[c + 5 + 18], "└───┴───────────────────────┴───────────────────────┘");
    EXPECT_EQ(lines[captions[3] + 1], "Id=1480 , Uсм-5 В, Uопmax =10 В");

    auto j = regulJson({"--current", "5", "--against", "voltage", "--shape", "saw"});
    for (const auto& curve : j["curves"]) {
        const auto& p = curve["points"];
        ASSERT_EQ(p["Uynp"].size(), p["Alfa_"].size());
        // Both voltages are read from the reply, so the check follows the default data. For the
        // saw shape the control voltage falls in a straight line with the angle: Uon + Ucm at 0
        // degrees, Ucm at 90, Ucm - Uon at 180. The tolerance of 1e-12 needs numbers printed to
        // nearly full precision.
        const double Uon = j["params"]["Uon"], Ucm = j["params"]["Ucm"];
        for (size_t i = 0; i < p["Uynp"].size(); ++i)
            EXPECT_NEAR(p["Uynp"][i].get<double>(),
                        Uon * (1 - 2 * p["Alfa_"][i].get<double>() / 180) + Ucm, 1e-12);
    }
}

TEST(CliRegul, CsvHasOneRowPerPoint) {
    auto r = runTolv({"regul", "--current", "5", "--against", "voltage", "--format", "csv"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = linesOf(r.out);
    EXPECT_EQ(lines[0], "k,given,given_value,given_unit,alpha_deg,U_conv_V,U_motor_V,U_control_V");
    EXPECT_EQ(lines.size(), 1u + 18u + 18u + 17u + 16u);
    // Only the start of the row is compared, up to the angle; the voltages follow it. The second
    // column tells which current the curve belongs to.
    EXPECT_EQ(lines[1].substr(0, 21), "1,load_current,5,A,0,");
    EXPECT_EQ(lines.back().substr(0, 24), "4,overload_current,1480,");
}

TEST(CliRegul, RefusedCurrentsAndOptions) {
    // Each message is a part of the expected error text. With Ip = 0 the limit Im = K2 * Ip is 0,
    // so even the least current, 0.01, is above it and no value is left to give.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--current", "0.009"}, "--current \"0.009\": must lie between 0.01 and 1480"},
        {{"--current=-5"}, "--current \"-5\": must lie between 0.01 and 1480"},
        {{"--current", "1480.01"}, "must lie between 0.01 and 1480"},
        {{"--set", "Ip=0", "--current", "0.01"},
         "--current \"0.01\": no value can be given: Iyg = 0.01 is above Im = 0"},
        {{"--current", "5 "}, "not a number"},
        {{"--current", "2,5"}, "not a number"},
        {{"--current", "1480.0000001"}, "must lie between 0.01 and 1480"},
        {{"--current", "5", "--two-set"}, "--two-set: only with --against voltage"},
        {{"--current", "5", "--against", "speed"}, "--against"},
        {{}, "--current"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "regul");
        auto r = runTolv(args);
        // A refusal exits with 2 and writes to the error stream alone, so a script reading the
        // output gets no partial table.
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // The bounds themselves pass; the range follows Im = K2 * Ip (2.5 * 100).
    EXPECT_EQ(runTolv({"regul", "--current", "0.01"}).exitCode, 0);
    EXPECT_EQ(runTolv({"regul", "--current", "1480"}).exitCode, 0);
    // 300 A would pass with the default data, but Ip = 100 lowers the limit to 250 A.
    EXPECT_EQ(runTolv({"regul", "--current", "300", "--set", "Ip=100"}).exitCode, 2);
}

// A total resistance of 1e-20 ohm leaves the factors finite, but the conduction
// relation then divides by a decay that rounds to nothing.
TEST(CliRegul, InvalidDataPrintsItsTableAndExitsThree) {
    auto r = runTolv({"regul", "--current", "5", "--set", "Ra=1e-20", "--set", "Rt=0", "--set",
                      "Rp=0", "--set", "R4=0"});
    // Exit code 3 rather than the 2 of a refused option: the options are accepted, and the message
    // about the data goes to standard output.
    EXPECT_EQ(r.exitCode, 3) << r.err;
    const auto lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 5u + 12u);
    EXPECT_EQ(lines[0], "Неверные исходные данные !!!");
    EXPECT_EQ(lines[4], "│         В данном режиме преобразователь не работает             │");
    EXPECT_EQ(r.out.find("nan"), std::string::npos);

    auto j = runTolv({"regul", "--current", "5", "--set", "Ra=1e-20", "--set", "Rt=0", "--set",
                      "Rp=0", "--set", "R4=0", "--format", "json"});
    EXPECT_EQ(j.exitCode, 3);
    const auto json = nlohmann::json::parse(j.out);
    EXPECT_EQ(json["outcome"], "invalid");
    EXPECT_EQ(json["curves"][0]["outcome"], "invalid");
    EXPECT_EQ(json["curves"][0]["tmax"], 0);
}

TEST(CliRegul, PlotOfTheTwoSetConverterIsWritten) {
    const std::string png = tolv::testing::scratchFolder() + "/regul.png";
    auto r = runTolv({"regul", "--current", "5", "--against", "voltage", "--two-set", "--plot", png,
                      "--format", "csv"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string data = tolv::testing::slurp(png);
    // Removed before the checks, so that a failing ASSERT leaves no file behind.
    std::remove(png.c_str());
    ASSERT_GT(data.size(), 8u);
    // A PNG file starts with an eight-byte signature whose second to fourth bytes are the letters
    // PNG.
    EXPECT_EQ(data.substr(1, 3), "PNG");
}

// The least current gives the curve that the currents just above it give: the
// smallest angle and voltages that fall as the angle grows.
TEST(CliRegul, LeastCurrentCurveIsTheLimitOfTheCurvesAboveIt) {
    const std::vector<std::string> set = {"--circuit",    "zero",  "--shape", "saw",   "--set",
                                          "U1=380",       "--set", "Xa=0.02", "--set", "Lp=0.004",
                                          "--set=Ucm=-5", "--set", "Uon=12"};
    auto curveAt = [&](const std::string& current) {
        auto args = set;
        args.insert(args.end(), {"--current", current});
        return regulJson(args)["curves"][0];
    };
    const auto least = curveAt("0.01"), above = curveAt("0.0101");
    // Pins the comparison curve itself first; otherwise two curves that were wrong in the same way
    // would agree.
    EXPECT_NEAR(above["Alfat"].get<double>(), 54.04, 0.005);
    EXPECT_NEAR(least["Alfat"].get<double>(), above["Alfat"].get<double>(), 0.05);
    const auto& udv = least["points"]["Udv"];
    ASSERT_EQ(udv.size(), above["points"]["Udv"].size());
    for (size_t j = 0; j < udv.size(); ++j) {
        // Near no current the voltage is steep in the current: within 2 V.
        EXPECT_NEAR(udv[j].get<double>(), above["points"]["Udv"][j].get<double>(), 2.0) << j;
        if (j > 0) {
            // The margin lets neighbouring points with equal voltages differ by rounding.
            EXPECT_LE(udv[j].get<double>(), udv[j - 1].get<double>() + 1e-9) << j;
        }
    }
}

// The largest angle at a current is one quantity: the external run's column,
// the regulation curves, the fixed-current energy sweep and the factor am at the
// overload current give the same number in both circuits.
TEST(CliRegul, LargestAngleAtACurrentIsTheSameInEveryRun) {
    for (const std::string circuit : {"zero", "bridge"}) {
        SCOPED_TRACE(circuit);
        const auto out = runTolvJson(
            {"out", "--circuit", circuit, "--given", "angle", "--values", "30", "--format=json"});
        const auto regul = regulJson({"--circuit", circuit, "--current", "100"});
        const auto energy = runTolvJson(
            {"energy", "--mode", "2", "--circuit", circuit, "--current", "1480", "--format=json"});
        const auto factors = runTolvJson({"factors", "--circuit", circuit, "--format=json"});
        // The fourth curve is at the overload current whatever --current says, so the 100 A passed
        // above does not affect this angle.
        const double atOverload = regul["curves"][3]["Amax_"].get<double>();
        EXPECT_NEAR(atOverload, 147.455, 0.0005);
        // Compared exactly, unlike the check against 147.455: the commands must arrive at the same
        // double and print it with enough digits to read it back. Index 49 is the 50th point of
        // the external run, which has to be the one at the overload current.
        EXPECT_EQ(out["curves"][0]["points"]["am_"][49].get<double>(), atOverload);
        EXPECT_EQ(energy["curves"][0]["Amax"].get<double>(), atOverload);
        EXPECT_EQ(factors["factors"]["am"].get<double>(), atOverload);
    }
}
