// Writes seeded random requests of every run kind, one a line: as JSON Lines for
// `tolv batch`, or (--args) as the words of the same command, for comparing the
// two and the output of two builds.
//     random_requests [--args] [--seed S] COUNT
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/parameter_set.h"

namespace {

using tolv::engine::kParameterRows;

std::string shortText(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    std::string text = buffer;
    return text.size() > 7 ? text.substr(0, 7) : text;
}

// One drawn request, independent of output form. A mode of -1, an empty string or a false flag
// means the field does not apply, and both writers then leave it out. The points are written only
// when given is set.
struct Request {
    std::string run;
    int mode = -1;
    std::string circuit, shape, given, against;
    std::vector<std::pair<std::string, std::string>> sets;
    std::vector<std::string> values;
    int points = 0;
    std::string current;
    bool twoSet = false;
};

// Builds one request from successive draws of rng. Adding, removing or reordering a draw changes
// what a given seed produces from there on.
Request draw(std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0, 1);
    Request r;
    const double kind = unit(rng);
    // The thresholds are cumulative: 35% out, 40% energy, 20% regul and 5% factors, which gets
    // only circuit, shape and sets.
    r.run = kind < 0.35 ? "out" : kind < 0.75 ? "energy" : kind < 0.95 ? "regul" : "factors";
    r.circuit = unit(rng) < 0.5 ? "zero" : "bridge";
    r.shape = unit(rng) < 0.5 ? "cos" : "saw";
    for (int row : kParameterRows) {
        if (unit(rng) < 0.7) continue; // most stay at their defaults
        // Dereferenced unchecked, so each row in kParameterRows must have a range.
        const auto range = *tolv::engine::rangeOfRow(row);
        double v = range.MinVal + unit(rng) * (range.MaxVal - range.MinVal);
        // Half the time the even spread gives way to a logarithmic one over the three decades
        // below the maximum, so small values turn up too: a maximum of 1000 gives 1 to 1000.
        if (unit(rng) < 0.5) v = range.MaxVal * std::pow(10.0, -3 * unit(rng));
        // fmod keeps the sign, so -25 becomes -7.
        if (range.MinVal < 0 && std::fabs(v) > 9) v = std::fmod(v, 9.0);
        if (row == kParameterRows[0]) v = 100 + unit(rng) * 899; // a working supply voltage
        r.sets.emplace_back(std::string(tolv::engine::symbolOfRow(row)), shortText(v));
    }
    // Draws 1 to most values in steps of a tenth, angles from 0 to 89.9 or voltages from 0 to
    // 299.9, then 4 to 25 points.
    auto drawValues = [&](int most) {
        r.given = unit(rng) < 0.6 ? "angle" : "voltage";
        const int count = 1 + static_cast<int>(unit(rng) * most);
        for (int i = 0; i < count; ++i)
            r.values.push_back(r.given == "angle" ? shortText(std::floor(unit(rng) * 900) / 10)
                                                  : shortText(std::floor(unit(rng) * 3000) / 10));
        r.points = 4 + static_cast<int>(unit(rng) * 22);
    };
    if (r.run == "out") drawValues(5);
    if (r.run == "energy") {
        r.mode = static_cast<int>(unit(rng) * 3);
        // Mode 2 takes a current in place of given values; mode 1 takes exactly one value and mode
        // 0 up to five.
        if (r.mode == 2)
            r.current = shortText(std::floor(unit(rng) * 4000) / 10);
        else
            drawValues(r.mode == 1 ? 1 : 5);
    }
    if (r.run == "regul") {
        r.current = shortText(std::floor(unit(rng) * 4000) / 10);
        r.against = unit(rng) < 0.5 ? "angle" : "voltage";
        r.twoSet = unit(rng) < 0.3;
    }
    return r;
}

// Parameter values, given values and the current go out as JSON strings, keeping the drawn text
// exact; only mode and points are numbers.
std::string jsonLine(const Request& r) {
    std::string j = "{\"run\":\"" + r.run + "\"";
    if (r.mode >= 0) j += ",\"mode\":" + std::to_string(r.mode);
    j += ",\"circuit\":\"" + r.circuit + "\",\"shape\":\"" + r.shape + "\"";
    if (!r.sets.empty()) {
        j += ",\"set\":{";
        for (std::size_t i = 0; i < r.sets.size(); ++i)
            j += (i ? ",\"" : "\"") + r.sets[i].first + "\":\"" + r.sets[i].second + "\"";
        j += "}";
    }
    if (!r.given.empty()) {
        j += ",\"given\":\"" + r.given + "\",\"values\":[";
        for (std::size_t i = 0; i < r.values.size(); ++i)
            j += (i ? ",\"" : "\"") + r.values[i] + "\"";
        j += "],\"points\":" + std::to_string(r.points);
    }
    if (!r.current.empty()) j += ",\"current\":\"" + r.current + "\"";
    if (!r.against.empty()) j += ",\"against\":\"" + r.against + "\"";
    if (r.twoSet) j += ",\"two_set\":true";
    return j + "}";
}

// Follows the same field order and omission rules as jsonLine. The equals sign keeps a value with
// a leading minus attached to its option.
std::string argsLine(const Request& r) {
    std::string a = r.run;
    if (r.mode >= 0) a += " --mode " + std::to_string(r.mode);
    a += " --circuit " + r.circuit + " --shape " + r.shape;
    for (const auto& [name, value] : r.sets) a += " --set=" + name + "=" + value;
    if (!r.given.empty()) {
        a += " --given " + r.given + " --values=";
        for (std::size_t i = 0; i < r.values.size(); ++i) a += (i ? "," : "") + r.values[i];
        a += " --points " + std::to_string(r.points);
    }
    if (!r.current.empty()) a += " --current=" + r.current;
    if (!r.against.empty()) a += " --against " + r.against;
    if (r.twoSet) a += " --two-set";
    return a;
}

} // namespace

int main(int argc, char** argv) {
    bool args = false;
    unsigned seed = 15;
    // Stays negative when no COUNT is given, which leads to the usage text and exit code 2; a
    // COUNT of 0 is valid and prints nothing.
    long count = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--args") == 0)
            args = true;
        else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
            seed = static_cast<unsigned>(std::stoul(argv[++i]));
        else
            count = std::stol(argv[i]);
    }
    if (count < 0) {
        std::fprintf(stderr, "usage: random_requests [--args] [--seed S] COUNT\n");
        return 2;
    }
    // One generator serves the whole run, so with the same seed a larger COUNT only appends lines.
    // Formatting draws nothing, so --args yields the same requests.
    std::mt19937 rng(seed);
    for (long i = 0; i < count; ++i) {
        const Request r = draw(rng);
        std::printf("%s\n", (args ? argsLine(r) : jsonLine(r)).c_str());
    }
    return 0;
}
