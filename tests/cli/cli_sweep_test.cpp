#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <unistd.h>

#include "cli/run_tolv.h"

using tolv::testing::runTolv;

namespace {

struct Range {
    const char* name;
    double lo, hi;
};

// The ranges of the parameter dialog.
constexpr Range kRanges[] = {
    {"U1", -999.99, 999.99}, {"Pxx", 0, 999.99}, {"Xa", 0, 9.9999}, {"Ktr", 0, 9.9999},
    {"Ra", 0, 9.9999},       {"U0", 0, 9.99},    {"Rt", 0, 9.9999}, {"D2", 0, 99.9},
    {"Lp", 0, 9.9999},       {"Rp", 0, 9.9999},  {"L4", 0, 9.9999}, {"R4", 0, 9.9999},
    {"Ip", 0, 9999},         {"K2", 0, 99.99},   {"Ucm", -20, 20},  {"Uon", -20, 20},
};

std::string valueText(std::mt19937& rng, double lo, double hi);

// The text of a row: exactly 0 or an end of its range now and then, else a value
// inside it.
std::string rowText(std::mt19937& rng, const Range& r) {
    char buf[32];
    switch (rng() % 8) {
    case 0:
        return "0";
    case 1:
        std::snprintf(buf, sizeof buf, "%g", r.lo);
        return buf;
    case 2:
        std::snprintf(buf, sizeof buf, "%g", r.hi);
        return buf;
    default:
        // Inside, the control voltages keep to half their range, so that their
        // sum mostly keeps its rule.
        if (r.lo < 0 && r.hi == 20) return valueText(rng, r.lo / 2, r.hi / 2);
        return valueText(rng, r.lo, r.hi);
    }
}

// A value text of at most 7 characters inside [lo, hi].
std::string valueText(std::mt19937& rng, double lo, double hi) {
    std::uniform_real_distribution<double> u(lo, hi);
    for (;;) {
        double v = u(rng);
        for (int decimals = 4; decimals >= 0; --decimals) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
            double back = std::atof(buf);
            if (std::strlen(buf) <= 7 && back >= lo && back <= hi) return buf;
        }
    }
}

// Every number of the run's JSON is finite: a non-finite one is written as null.
int countNulls(const nlohmann::json& j) {
    if (j.is_null()) return 1;
    int n = 0;
    if (j.is_structured())
        for (const auto& item : j) n += countNulls(item);
    return n;
}

} // namespace

// Random parameter sets inside the dialog ranges, both circuits and reference
// shapes, random given values inside their bounds, every run kind and mode, as a
// user of the command line would give them: each run ends with a documented exit
// code, and its JSON holds no non-finite number and no "nan" text.
TEST(CliSweep, EveryRunEndsWithFiniteResults) {
    std::mt19937 rng(20261222);
    std::map<std::string, int> outcomes;
    double slowest = 0;
    std::string slowestRun;
    const int runs = 300;
    for (int i = 0; i < runs; ++i) {
        std::vector<std::string> params;
        params.push_back(rng() % 2 ? "--circuit=zero" : "--circuit=bridge");
        params.push_back(rng() % 2 ? "--shape=cos" : "--shape=saw");
        // One run in five sets a group of rows to 0 together.
        const bool group = rng() % 5 == 0;
        for (const Range& r : kRanges) {
            if (group ? rng() % 2 == 0 : rng() % 3 == 0)
                params.push_back(std::string("--set=") + r.name + "=" +
                                 (group ? std::string("0") : rowText(rng, r)));
        }
        // First ask for the factors: they bound the given values as the dialogs do.
        std::vector<std::string> factorArgs{"factors", "--format", "json"};
        factorArgs.insert(factorArgs.end(), params.begin(), params.end());
        auto f = runTolv(factorArgs);
        std::string set;
        for (const auto& a : params) set += a + " ";
        // A set whose factors are not finite, or whose control voltages break
        // their rule, is refused with one line, as the dialog refuses it.
        if (f.exitCode == 2) {
            EXPECT_TRUE(f.err.find("derived factors are not finite") != std::string::npos ||
                        f.err.find("must not exceed 20") != std::string::npos)
                << set << f.err;
            EXPECT_EQ(std::count(f.err.begin(), f.err.end(), '\n'), 1) << f.err;
            EXPECT_EQ(f.out, "");
            ++outcomes["refused set"];
            continue;
        }
        ASSERT_EQ(f.exitCode, 0) << set << f.err;
        EXPECT_EQ(f.out.find("null"), std::string::npos) << set;
        auto factors = nlohmann::json::parse(f.out)["factors"];
        auto bound = [&](const char* name) {
            return factors[name].is_number() ? factors[name].get<double>() : 0.0;
        };
        std::vector<std::string> args;
        int kind = static_cast<int>(rng() % 4);
        if (kind == 0 || kind == 1) {
            bool voltage = rng() % 2;
            double limit = std::max(bound(voltage ? "Umax" : "am"), 0.0);
            std::string values;
            int count = 1 + static_cast<int>(rng() % 5);
            for (int k = 0; k < count; ++k)
                values += (k ? "," : "") + valueText(rng, -limit, limit);
            if (kind == 0)
                args = {"out", "--given", voltage ? "voltage" : "angle", "--values=" + values};
            else
                args = {"energy",
                        "--mode",
                        rng() % 2 ? "0" : "1",
                        "--given",
                        voltage ? "voltage" : "angle",
                        "--values=" + (rng() % 2 ? values.substr(0, values.find(',')) : values)};
            args.push_back("--points=" + std::to_string(4 + rng() % 22));
        } else if (kind == 2) {
            args = {"energy", "--mode", "2", "--current",
                    valueText(rng, std::max(bound("Iyg"), 0.01), std::max(bound("Im"), 0.02))};
        } else {
            args = {"regul", "--current", valueText(rng, 0.01, std::max(bound("Im"), 0.02)),
                    "--against", rng() % 2 ? "angle" : "voltage"};
        }
        // Each format in turn; JSON is also checked for null.
        const char* format = i % 3 == 0 ? "table" : i % 3 == 1 ? "csv" : "json";
        args.push_back(std::string("--format=") + format);
        // Every run that ends also draws its graph, in colour or black and white.
        const std::string png = tolv::testing::scratchFolder() + "/sweep.png";
        std::remove(png.c_str());
        args.push_back("--plot=" + png);
        if (rng() % 2) args.push_back("--bw");
        args.insert(args.end(), params.begin(), params.end());

        auto start = std::chrono::steady_clock::now();
        auto r = runTolv(args);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        // 2 is a value the command refuses as the dialog would (a mode-1 value list
        // of several values, a current outside Igr ... Im of that mode).
        ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 2 || r.exitCode == 3) << joined << "\n"
                                                                           << r.err;
        if (seconds > slowest) slowest = seconds, slowestRun = joined;
        if (r.exitCode == 2) {
            ++outcomes["refused"];
            if (std::getenv("TOLV_SWEEP_VERBOSE"))
                std::printf("refused: %s: %s", joined.c_str(), r.err.c_str());
            continue;
        }
        EXPECT_EQ(r.out.find("nan"), std::string::npos) << joined;
        EXPECT_EQ(r.out.find("inf"), std::string::npos) << joined;
        EXPECT_EQ(r.err.find("nan"), std::string::npos) << joined;
        EXPECT_EQ(r.err.find("inf"), std::string::npos) << joined;
        if (r.exitCode == 0) {
            EXPECT_GT(tolv::testing::slurp(png).size(), 1000u) << "no picture: " << joined;
            ++outcomes["plots"];
        }
        std::remove(png.c_str());
        if (std::string(format) != "json") {
            ++outcomes[std::string(format) + (r.exitCode == 3 ? " invalid" : " ended")];
            continue;
        }
        auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(countNulls(j), 0) << joined;
        ++outcomes[j["outcome"].get<std::string>()];
        for (const auto& c : j["curves"]) ++outcomes["curve " + c["outcome"].get<std::string>()];
    }
    std::string summary;
    for (const auto& [name, count] : outcomes) summary += name + " " + std::to_string(count) + ", ";
    std::printf("[ sweep    ] %d runs: %sslowest %.3f s: %s\n", runs, summary.c_str(), slowest,
                slowestRun.c_str());
}
