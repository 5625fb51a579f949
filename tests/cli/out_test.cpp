/*
 * Runs the `out` command with many argument lists and checks what comes back on standard output,
 * on standard error and as exit code. The tests that need numbers go through outJson, which adds
 * the command and the format. The others take the raw text from runTolv and split it with linesOf.
 * Expected values come from three places: texts and numbers written in the tests, the same
 * calculation made here with the engine's functions, and the output of the `energy`, `regul` and
 * `factors` commands for the same parameters. Curves come back in descending order of the given
 * values, so an index into "curves" follows that order and not the order typed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/run_tolv.h"
#include "engine/control_system.h"
#include "engine/external.h"
#include "engine/external_table.h"
#include "engine/factors.h"
#include "engine/given_values.h"
#include "engine/parameter_set.h"
#include "text/cp866.h"

using tolv::testing::linesOf;
using tolv::testing::runTolv;
using tolv::testing::runTolvJson;

namespace {

// Puts the command in front and the format at the end, so a caller passes nothing but options. The
// list is taken by value: the caller's own copy stays without "out" and can be used again for
// another command.
nlohmann::json outJson(std::vector<std::string> args) {
    args.insert(args.begin(), "out");
    args.push_back("--format=json");
    return runTolvJson(args);
}

} // namespace

TEST(CliOut, AngleTableAsTheViewerShowsIt) {
    auto r = runTolv({"out", "--given", "angle", "--values", "30"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto lines = linesOf(r.out);
    // Caption, three heading lines, 50 rows, bottom ruler.
    ASSERT_EQ(lines.size(), 55u);
    EXPECT_EQ(lines[0], "Внешние и ограничительная характеристики при A= 30.000град");
    EXPECT_EQ(lines[1], "┌───┬────────┬────────────┬───────────┬───────────┬───────────────┐");
    // Row i of the table is lines[3 + i], after the caption and three heading lines, so row 50 is
    // lines[53] and the ruler closes at lines[54].
    EXPECT_EQ(lines[53], "│50 │1480    │  209.722   │  202.766  │ -272.809  │    147.455    │");
    EXPECT_EQ(lines[54], "└───┴────────┴────────────┴───────────┴───────────┴───────────────┘");
}

// The values are typed out of order on purpose: 15,-30,30 has to come back as 30, 15, -30, both in
// the angle table and in the order of the three curve tables.
TEST(CliOut, GivenVoltagesShowTheAngleTableFirst) {
    auto r = runTolv({"out", "--given", "voltage", "--values", "15,-30,30", "--points", "4"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto lines = linesOf(r.out);
    // Angle table (title, 3 heading lines, 3 rows, ruler), then 3 tables of 4 + 8 + 1 lines.
    ASSERT_EQ(lines.size(), 8u + 3 * 13);
    EXPECT_EQ(lines[0], "  Таблица соответствия угла заданному напряжению  ");
    // Sorted into descending order.
    EXPECT_EQ(lines[4], "│         30             │         80.382        │");
    // The texts are pinned digit by digit. For 30 V the angle table shows 80.382 while the caption
    // below shows 80.383, so neither expectation can be copied from the other; for -30 V both show
    // 92.783.
    EXPECT_EQ(lines[6], "│        -30             │         92.783        │");
    EXPECT_EQ(lines[8],
              "Внешние и ограничительная характеристики при Uз = 30.000 В ,A= 80.383 гр.");
    // The third curve table starts after the angle table and two curve tables: 8 + 2 * 13 = 34.
    // With --points 4 a table has 4 + 8 + 1 = 13 lines, since this count is used once below and
    // once above the boundary current.
    EXPECT_EQ(lines[8 + 26],
              "Внешние и ограничительная характеристики при Uз =-30.000 В ,A= 92.783 гр.");
}

TEST(CliOut, AnglesOfGivenVoltages) {
    auto j = outJson({"--given", "voltage", "--values=30,15,0,-15,-30", "--points=4"});
    // The voltages are already in descending order, so expected[k] belongs to curve k. The angle
    // grows as the voltage falls, and 0 V needs 86.603 degrees, not 90. The tolerance 5e-4 is half
    // a unit of the third decimal.
    const double expected[] = {80.383, 83.503, 86.603, 89.693, 92.783};
    ASSERT_EQ(j["curves"].size(), 5u);
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(j["curves"][k]["alpha"].get<double>(), expected[k], 5e-4) << k;
    auto hundred = outJson({"--given", "voltage", "--values", "100"});
    EXPECT_NEAR(hundred["curves"][0]["alpha"].get<double>(), 65.253, 5e-4);
}

TEST(CliOut, JsonOfOneAngle) {
    auto j = outJson({"--given", "angle", "--values", "30"});
    EXPECT_EQ(j["run"], "out");
    EXPECT_EQ(j["outcome"], "ok");
    // No --points is given, so this is the default of 25, and the curve has twice as many points,
    // tmax = 50.
    EXPECT_EQ(j["HowPoints"], 25);
    EXPECT_EQ(j["given"], nlohmann::json::array({30.0}));
    const auto& c = j["curves"][0];
    EXPECT_NEAR(c["Egr"].get<double>(), 240.67, 0.005);
    EXPECT_NEAR(c["Igr"].get<double>(), 9.8492, 5e-5);
    EXPECT_EQ(c["Imint"].get<double>(), 0.01);
    ASSERT_EQ(c["tmax"], 50);
    for (const char* name : {"It_", "Upr", "Udv", "Uogr", "am_"})
        EXPECT_EQ(c["points"][name].size(), 50u) << name;
    // The JSON arrays count from 0, so [49] is point 50, the same one the table test reads as row
    // 50: 209.722 there and 209.72 within 0.005 here. Index 25 further down is point 26, the first
    // of the second half.
    EXPECT_NEAR(c["points"]["It_"][49].get<double>(), 1480, 1e-9);
    EXPECT_NEAR(c["points"]["Upr"][49].get<double>(), 209.72, 0.005);
    EXPECT_NEAR(c["points"]["Udv"][49].get<double>(), 202.77, 0.005);
    EXPECT_NEAR(c["points"]["Uogr"][49].get<double>(), -272.81, 0.005);
    EXPECT_NEAR(c["points"]["am_"][49].get<double>(), 147.46, 0.005);
    EXPECT_NEAR(c["points"]["Udv"][25].get<double>(), 238.75, 0.005);
    EXPECT_EQ(c["caption"], "Внешние и ограничительная характеристики при A= 30.000град");
    // The caption has a key of its own, so "rows" holds the 55 lines of the table less one.
    EXPECT_EQ(c["rows"].size(), 54u);
}

TEST(CliOut, DefaultValuesAreThoseTheRunOffers) {
    // Three values at start-up, of the kind chosen, sorted as the dialog sorts them.
    EXPECT_EQ(outJson({"--given", "voltage", "--points", "4"})["given"],
              nlohmann::json::array({30.0, 15.0, -30.0}));
    EXPECT_EQ(outJson({"--given", "angle", "--points", "4"})["given"],
              nlohmann::json::array({30.0, 12.0, 2.0}));
    // The dialog writes values back with three decimals where that keeps the
    // value, and otherwise as given, so the run computes the value given.
    EXPECT_EQ(outJson({"--given", "angle", "--values", "1.23456"})["given"],
              nlohmann::json::array({1.23456}));
    // 1.2 written as 1.200 reads back as the same double, whereas 1.23456 cut to 1.235 would be
    // another value. Both ways of writing a value back must therefore end in the number that was
    // typed.
    EXPECT_EQ(outJson({"--given", "angle", "--values", "1.2"})["given"],
              nlohmann::json::array({1.2}));
}

TEST(CliOut, CsvHasOneRowPerPoint) {
    auto r = runTolv(
        {"out", "--given", "angle", "--values", "-30,30", "--points", "4", "--format", "csv"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto lines = linesOf(r.out);
    // -30 degrees is computed at 0.001, where the bridge conducts continuously
    // from no load: only the four continuous points.
    ASSERT_EQ(lines.size(), 1u + 8 + 4);
    EXPECT_EQ(lines[0], "k,given,given_value,given_unit,curve_alpha_deg,I_A,U_conv_V,U_motor_V,"
                        "U_limit_V,alpha_max_deg");
    EXPECT_EQ(lines[1].substr(0, 18), "1,angle,30,deg,30,");
    EXPECT_EQ(lines[8].substr(0, 23), "1,angle,30,deg,30,1480,");
    // given_value keeps the -30 that was typed, while curve_alpha_deg shows the 0.001 the curve
    // was computed at, so the two columns may differ for one curve.
    EXPECT_EQ(lines[9].substr(0, 24), "2,angle,-30,deg,0.001,0,");
}

// A refused value ends the run with exit code 2 before anything reaches standard output. The
// number in the message is the place in the list as typed, counted from 1, and the quoted text is
// the typed one: in 30,2,5x it is value 3 "5x".
TEST(CliOut, RefusedValues) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--given", "voltage", "--values", "300"},
         "value 1 \"300\": must lie between -261.781278 and 261.781278"},
        {{"--given", "angle", "--values", "30,2,5x"}, "value 3 \"5x\": not a number"},
        // Ra = 9 ohm at Ip = 500 A leaves Umax negative: no voltage can be given.
        {{"--given", "voltage", "--set", "Ra=9", "--set", "Ip=500", "--values", "0"},
         "value 1 \"0\": no value can be given: Umax = -8732.067054 is negative"},
        {{"--given", "angle", "--values", "30,2,5,-148"}, "value 4 \"-148\": must lie between"},
        {{"--given", "angle", "--values", "1,2,3,4,5,6"}, "at most 5 values"},
        {{"--given", "angle", "--values", "147.45600001"}, "value 1 \"147.45600001\": must lie"},
        {{"--given", "angle", "--values", "30", "--points", "3"}, "--points"},
        {{"--given", "current", "--values", "30"}, "--given"},
        {{"--values", "30"}, "--given"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"out"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = runTolv(args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        // The expected text is a part of the message, so a case may give a whole sentence or just
        // the option that must be named.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << c.message;
    }
}

// Data the converter cannot work with is an outcome of the calculation, not a mistake in the
// arguments: the exit code is 3 instead of 2, and the explanation is a table on standard output.
TEST(CliOut, InvalidDataPrintsItsTableAndExitsThree) {
    // Two angles are given, yet 17 lines are one table: the explanation is printed once and not
    // for each angle.
    auto r = runTolv({"out", "--given", "angle", "--values", "30,20", "--set", "Ip=0"});
    EXPECT_EQ(r.exitCode, 3);
    auto lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 17u); // caption, 3 heading lines, 12 rows, ruler
    EXPECT_EQ(lines[0], "Неверные исходные данные !!!");
    EXPECT_EQ(lines[4], "│         В данном режиме преобразователь не работает             │");
    // runTolv is called directly here because the exit code is checked beside the JSON, which
    // still has to parse after a run that ended with 3.
    auto j =
        runTolv({"out", "--given", "angle", "--values", "30", "--set", "Ip=0", "--format", "json"});
    EXPECT_EQ(j.exitCode, 3);
    auto json = nlohmann::json::parse(j.out);
    EXPECT_EQ(json["outcome"], "invalid");
    EXPECT_EQ(json["curves"][0]["outcome"], "invalid");
    EXPECT_EQ(json["curves"][0]["tmax"], 0);
}

// Every number of the JSON and CSV output reads back as the very double the
// run computed: the same run made here is compared bit for bit.
TEST(CliOut, NumbersReadBackExactly) {
    using namespace tolv::engine;
    struct Case {
        const char* circuit;
        const char* given;
        std::vector<std::string> values;
    } cases[] = {
        {"zero", "angle", {"30", "23.7", "12.01", "8", "1.3"}},
        {"bridge", "voltage", {"47.31", "-12.9", "0.07"}},
    };
    for (const Case& c : cases) {
        // The engine is led by hand through the steps of a run: parameters, circuit constants,
        // factors, kind of given value, the values themselves, then the curves. A new State for
        // each case keeps the zero circuit's results out of the bridge's.
        State s;
        SetDefaultValues(s);
        s.params.TypeCirCuit = std::string(c.circuit) == "zero" ? tcNul : tcMost;
        setCircuitConstants(s.params);
        CalculateFactors(s);
        const bool voltages = std::string(c.given) == "voltage";
        chooseGivenKind(s, voltages ? kGivenVoltages : kGivenAngles);
        s.run.HowValues = static_cast<std::uint8_t>(c.values.size());
        GivenTexts texts;
        std::string joined;
        // The engine's arrays count from 1 and the case's list from 0, hence i + 1. The same loop
        // builds the text for the command line, with a comma before every value but the first:
        // "47.31,-12.9,0.07".
        for (size_t i = 0; i < c.values.size(); ++i) {
            texts[static_cast<int>(i) + 1] = c.values[i];
            joined += (i ? "," : "") + c.values[i];
        }
        // A false result means that no value was refused; only then are the texts accepted as the
        // run's values.
        ASSERT_FALSE(VerifyValues(s, texts));
        acceptGivenValues(s, texts);
        takeGivenValues(s.run);
        // Curves are computed from angles, so given voltages must be turned into angles before the
        // first curve; given angles need no such step.
        if (voltages) givenVoltageAngles(s);
        writeExternalTableFrame(s.table);

        const auto args = std::vector<std::string>{"--circuit", c.circuit, "--given", c.given,
                                                   "--values=" + joined};
        const nlohmann::json j = outJson(args);
        // The command name is added here because outJson adds its own to the JSON run; apart from
        // the format both runs get the same arguments.
        std::vector<std::string> csvArgs{"out"};
        csvArgs.insert(csvArgs.end(), args.begin(), args.end());
        csvArgs.push_back("--format=csv");
        const auto csv = linesOf(runTolv(csvArgs).out);
        EXPECT_EQ(j["factors"]["Vp1"].get<double>(), s.factors.Vp1);
        EXPECT_EQ(j["factors"]["Qe"].get<double>(), s.factors.Qe);
        // Starts at 1 to pass over the heading line and is not reset between curves, because the
        // CSV lists the points of all curves one after another.
        size_t csvRow = 1;
        for (int k = 1; k <= s.run.HowValues; ++k) {
            // Egr, Imint and Uogr have no curve index in the State, so they describe the curve
            // computed last. The comparison has to follow at once, before the next k is computed.
            ASSERT_EQ(computeExternalCurve(s, k), Outcome::ok);
            const auto& curve = j["curves"][k - 1];
            EXPECT_EQ(curve["alpha"].get<double>(), s.results.a_[k]);
            EXPECT_EQ(curve["Egr"].get<double>(), s.work.Egr);
            EXPECT_EQ(curve["Imint"].get<double>(), s.work.Imint);
            const auto& p = curve["points"];
            ASSERT_EQ(p["It_"].size(), static_cast<size_t>(s.results.tmax[k]));
            for (int i = 1; i <= s.results.tmax[k]; ++i, ++csvRow) {
                const size_t at = static_cast<size_t>(i - 1);
                ASSERT_EQ(p["It_"][at].get<double>(), s.results.It_[k][i]) << k << " " << i;
                ASSERT_EQ(p["Upr"][at].get<double>(), s.results.Upr[k][i]) << k << " " << i;
                ASSERT_EQ(p["Udv"][at].get<double>(), s.results.Udv[k][i]) << k << " " << i;
                ASSERT_EQ(p["Uogr"][at].get<double>(), s.results.Uogr[i]) << k << " " << i;
                ASSERT_EQ(p["am_"][at].get<double>(), s.results.am_[k][i]) << k << " " << i;
                // k,given,given_value,given_unit,curve_alpha_deg,I_A,U_conv_V,U_motor_V,
                // U_limit_V,alpha_max_deg
                ASSERT_LT(csvRow, csv.size());
                // strtod gives 0 for the text columns, such as "angle" and "deg", so they keep
                // their places and the numeric columns can be addressed by their position in the
                // heading.
                std::istringstream row(csv[csvRow]);
                std::vector<double> fields;
                for (std::string field; std::getline(row, field, ',');)
                    fields.push_back(std::strtod(field.c_str(), nullptr));
                ASSERT_EQ(fields.size(), 10u);
                // The given value of curve k stands at zna[18 + k], so that of the first curve is
                // zna[19].
                EXPECT_EQ(fields[2], s.run.zna[18 + k]);
                EXPECT_EQ(fields[4], s.results.a_[k]);
                EXPECT_EQ(fields[5], s.results.It_[k][i]);
                EXPECT_EQ(fields[6], s.results.Upr[k][i]);
                EXPECT_EQ(fields[8], s.results.Uogr[i]);
                EXPECT_EQ(fields[9], s.results.am_[k][i]);
            }
        }
    }
}

// The discontinuous points lie between the curve's smallest current and its
// boundary current; a range narrower than the tolerance of their bisections
// (0.005 A) has one point, the smallest current itself.
TEST(CliOut, DiscontinuousPointsLieInsideTheirRange) {
    struct Case {
        std::vector<std::string> args;
        bool narrow;
    };
    const std::vector<Case> cases = {
        {{"--given", "angle", "--values", "10", "--points", "5"}, true},
        {{"--given", "angle", "--values", "10", "--points", "25"}, true},
        {{"--circuit", "zero", "--given", "angle", "--values", "30", "--points", "5"}, false},
    };
    for (const Case& c : cases) {
        // Each case ends in a value list, "--points" and a number. The trace counts back three
        // places to the angles, and the check of the wide range reads the last argument as the
        // number of points; a new case must keep this ending.
        SCOPED_TRACE(c.args[c.args.size() - 3]);
        const auto curve = outJson(c.args)["curves"][0];
        const double Imint = curve["Imint"].get<double>(), Igr = curve["Igr"].get<double>();
        const auto& It = curve["points"]["It_"];
        // Confirms first that the range is as narrow or as wide as the case says, as the
        // expectations below depend on it.
        ASSERT_EQ(Igr - Imint < 0.005, c.narrow) << Imint << " " << Igr;
        // Counts the leading points below the boundary current. The loop stops at the first
        // continuous point, so it relies on the curve having one at Igr or above.
        int discontinuous = 0;
        while (It[discontinuous].get<double>() < Igr) ++discontinuous;
        if (c.narrow) {
            ASSERT_EQ(discontinuous, 1);
            EXPECT_EQ(It[0].get<double>(), Imint);
        } else {
            EXPECT_EQ(discontinuous, std::stoi(c.args.back()));
        }
        // Strictly greater: two equal currents in a row would mean that a point was put in twice.
        for (int j = 1; j < discontinuous; ++j)
            EXPECT_GT(It[j].get<double>(), It[j - 1].get<double>()) << j;
    }
}

// Boundary currents of one to three kiloamperes: the minimum-current search
// counts down to the least current in every run, so the external and the energy
// run of one set find the same smallest current, and the external curve starts
// there.
TEST(CliOut, SearchRunsToTheLeastCurrentAtLargeBoundaryCurrents) {
    struct Case {
        std::vector<std::string> set;
        double Imint;
    };
    const std::vector<Case> cases = {
        {{"--set", "U1=660", "--set", "Lp=0", "--set", "L4=0.0003"}, 2.2692},
        {{"--set", "U1=999", "--set", "Ktr=1.2", "--set", "K2=4", "--set", "Lp=0", "--set",
          "L4=0.0003"},
         5.3083},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set[1]);
        std::vector<std::string> args = {"--circuit", "zero"};
        args.insert(args.end(), c.set.begin(), c.set.end());
        args.insert(args.end(), {"--given", "angle", "--values", "50", "--points", "4"});
        const auto out = outJson(args)["curves"][0];
        // The list has no command name yet, as outJson added "out" to its own copy. Putting
        // `energy` in front gives both commands exactly the same parameters, angle and number of
        // points.
        args.insert(args.begin(), {"energy", "--mode", "0"});
        args.push_back("--format=json");
        const auto energy = runTolvJson(args)["curves"][0];
        EXPECT_GT(out["Igr"].get<double>(), 1000);
        EXPECT_NEAR(out["Imint"].get<double>(), c.Imint, 5e-5);
        EXPECT_EQ(energy["outcome"], "ok");
        // Compared exactly, without a tolerance, because both runs must arrive at the same double.
        // The first point of the curve may be off by 0.005 A, the tolerance of the bisections.
        EXPECT_EQ(energy["Imint"].get<double>(), out["Imint"].get<double>());
        EXPECT_NEAR(out["points"]["It_"][0].get<double>(), c.Imint, 0.005);
    }
}

// Every run's "factors" are the derived factors of its parameter set, as
// `tolv factors` gives them, whatever the run changed as it went; the boundary
// current of a curve is the one at its angle in the external and energy runs
// alike, also where the external run takes it as 0.
TEST(CliOut, FactorsAndBoundaryCurrentAreTheSameInEveryRun) {
    for (const std::string circuit : {"zero", "bridge"}) {
        SCOPED_TRACE(circuit);
        const auto factors = runTolvJson({"factors", "--circuit", circuit, "--format=json"});
        const std::vector<std::vector<std::string>> runs = {
            {"out", "--given", "angle", "--values", "0,30"},
            {"energy", "--mode", "0", "--given", "angle", "--values", "0,30"},
            {"energy", "--mode", "2", "--current", "600"},
            {"regul", "--current", "5"},
        };
        std::vector<nlohmann::json> curves;
        for (auto args : runs) {
            SCOPED_TRACE(args[0]);
            args.insert(args.end(), {"--circuit", circuit, "--format=json"});
            const auto j = runTolvJson(args);
            EXPECT_EQ(j["factors"], factors["factors"]);
            // Only `out` and `energy --mode 0` are to add their curves: both are given the angles
            // 0 and 30. The run at a given current has no Igr in its curves, and `regul` is left
            // out by name. The count of 2 below guards this choice.
            if (args[0] != "regul" && j["curves"][0].contains("Igr")) curves.push_back(j["curves"]);
        }
        ASSERT_EQ(curves.size(), 2u);
        // Descending order puts 30 degrees at k = 0 and 0 degrees at k = 1, so the second pass
        // covers the angle whose boundary current must still be shown above 0.
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(curves[0][k]["Igr"], curves[1][k]["Igr"]) << k;
            EXPECT_GT(curves[0][k]["Igr"].get<double>(), 0) << k;
        }
    }
}
