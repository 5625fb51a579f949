#include "spice/simulation_result.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "spice/netlist.h"

namespace tolv::spice {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // Lines are split at the newline only, so a CR LF ending leaves its carriage return here,
    // where it would spoil the number.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

} // namespace

os::Result<SimulationResult> parseSimulatorOutput(std::string_view output) {
    // The simulator goes on after a failed transient and prints zeros, so its
    // own complaint decides first.
    for (std::string_view fatal :
         {"Timestep too small", "run simulation(s) aborted", "No circuit loaded"}) {
        if (output.find(fatal) != std::string_view::npos) {
            return os::failure("the simulator reported \"" + std::string(fatal) + "\"");
        }
    }
    // Any other error is fatal too, but for a measurement that found nothing
    // (the end of the overlap in discontinuous current): what it would have
    // given is missing from the values below, and that decides.
    for (size_t at = output.find("Error"); at != std::string_view::npos;
         at = output.find("Error", at + 1)) {
        const size_t end = output.find('\n', at);
        const std::string_view line =
            output.substr(at, end == std::string_view::npos ? end : end - at);
        if (line.find("measure") == std::string_view::npos)
            return os::failure("the simulator reported \"Error\"");
    }
    std::map<std::string, double, std::less<>> values;
    size_t pos = 0;
    while (pos < output.size()) {
        size_t end = output.find('\n', pos);
        if (end == std::string_view::npos) end = output.size();
        std::string_view line = output.substr(pos, end - pos);
        pos = end + 1;
        // "name = value" as `print` writes it; the measurement's own line has
        // more after the value and is read by its `print` twin instead.
        size_t eq = line.find(" = ");
        if (eq == std::string_view::npos) continue;
        std::string_view name = trim(line.substr(0, eq)), text = trim(line.substr(eq + 3));
        if (name.substr(0, 5) != "tolv_" || text.find(' ') != std::string_view::npos) continue;
        double v = 0;
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || ptr != text.data() + text.size()) continue;
        values[std::string(name)] = v;
    }
    SimulationResult r;
    const std::pair<const char*, double*> wanted[] = {
        {kMeanCurrent, &r.last.current},
        {kMeanConverterVoltage, &r.last.converterVoltage},
        {kMeanMotorVoltage, &r.last.motorVoltage},
        {kPreviousMeanCurrent, &r.previous.current},
        {kPreviousConverterVoltage, &r.previous.converterVoltage},
        {kPreviousMotorVoltage, &r.previous.motorVoltage},
        {kSmallestCurrent, &r.smallestCurrent}};
    for (const auto& [name, target] : wanted) {
        auto it = values.find(name);
        if (it == values.end() || !std::isfinite(it->second)) {
            return os::failure(std::string("no value of ") + name + " in the simulator's output");
        }
        if (std::abs(it->second) > kLargestPlausibleValue) {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%g", it->second);
            return os::failure(std::string("an implausible value of ") + name + " (" + buf +
                               ") in the simulator's output");
        }
        *target = it->second;
    }
    // The energy quantities are read where they were printed.
    auto plausible = [&](const char* name) -> std::optional<double> {
        auto it = values.find(name);
        if (it == values.end() || !std::isfinite(it->second) ||
            std::abs(it->second) > kLargestPlausibleValue * kLargestPlausibleValue)
            return std::nullopt;
        return it->second;
    };
    auto mean = plausible(kLineMean), square = plausible(kLineMeanSquare);
    auto sine = plausible(kLineSine), cosine = plausible(kLineCosine);
    if (mean && square && sine && cosine) r.line = LineCurrent{*mean, *square, *sine, *cosine};
    r.overlapDeg = plausible(kOverlapDegrees);
    return r;
}

bool settled(const SimulationResult& r) {
    auto close = [](double a, double b, double relative) {
        // For currents near 10 A the allowance is 2e-4 * 10 + 1e-4 = 0.0021 A. The constant term
        // keeps two tiny means from failing a purely relative test.
        return std::abs(a - b) <= relative * std::max(std::abs(a), std::abs(b)) + 1e-4;
    };
    return close(r.last.current, r.previous.current, 2e-4) &&
           close(r.last.converterVoltage, r.previous.converterVoltage, 2e-5) &&
           close(r.last.motorVoltage, r.previous.motorVoltage, 2e-5);
}

} // namespace tolv::spice
