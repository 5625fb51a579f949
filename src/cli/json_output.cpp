/*
 * Turns a comma-separated word list into a bit set that selects groups of JSON members, and writes
 * the parameter, factor and unit members through a JsonWriter on which the caller has already
 * opened an object. One table of parameter names serves both the values and the units, so both use
 * the same spelling and order. The factors are derived afresh from the parameters at each call,
 * not read from values a run has changed.
 */
#include "cli/json_output.h"

#include <algorithm>

#include "cli/quantities.h"
#include "engine/factors.h"

namespace tolv::cli {

namespace {

// Paired by index with the `values` array in writeParameterSet: a name added, dropped or moved
// here needs the same change there.
constexpr const char* kParameterNames[] = {"U1", "Pxx", "Xa", "Ktr", "Ra", "U0", "Rt",  "D2",
                                           "Lp", "Rp",  "L4", "R4",  "Ip", "K2", "Ucm", "Uon"};

// The match is exact, so case and blanks count. 0 can stand for an unknown word because each group
// has a bit of its own.
JsonFields bitOfField(std::string_view word) {
    if (word == "params") return kFieldParams;
    if (word == "factors") return kFieldFactors;
    if (word == "units") return kFieldUnits;
    if (word == "given") return kFieldGiven;
    if (word == "curves") return kFieldCurves;
    if (word == "points") return kFieldPoints;
    if (word == "rows") return kFieldRows;
    return 0;
}

} // namespace

std::variant<JsonFields, std::string> parseJsonFields(std::string_view list) {
    JsonFields fields = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        // At the last word `comma` is npos; the length is then far too large, and substr cuts it
        // at the end of the text.
        const std::string_view word = list.substr(start, comma - start);
        const JsonFields bit = bitOfField(word);
        // An empty word has no bit either, so an empty list, a doubled comma and a trailing comma
        // are refused.
        if (bit == 0)
            return "\"" + std::string(word) +
                   "\" is not one of params, factors, units, given, curves, points, rows";
        // A repeated word changes nothing: "points,curves,points" gives 32 | 16 = 48.
        fields |= bit;
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

void writeParameterSet(JsonWriter& w, const engine::State& state, JsonFields fields) {
    const auto& p = state.params;
    if (fields & kFieldParams) {
        const double values[] = {p.U1, p.Pxx, p.Xa, p.Ktr, p.Ra, p.U0, p.Rt,  p.D2,
                                 p.Lp, p.Rp,  p.L4, p.R4,  p.Ip, p.K2, p.Ucm, p.Uon};
        w.key("params");
        w.beginObject();
        for (std::size_t i = 0; i < std::size(values); ++i) w.member(kParameterNames[i], values[i]);
        w.endObject();
        // "params" is closed by now: these four stand beside it, not in it, though the same bit
        // selects them.
        w.memberInteger("TypeCirCuit", static_cast<int>(p.TypeCirCuit));
        w.memberInteger("TypeBasicVoltage", static_cast<int>(p.TypeBasicVoltage));
        w.memberString("circuit", p.TypeCirCuit == engine::tcNul ? "zero" : "bridge");
        w.memberString("shape", p.TypeBasicVoltage == engine::tvCos ? "cos" : "saw");
    }
    if (fields & kFieldFactors) {
        w.key("factors");
        w.beginObject();
        // A factor that is not finite keeps its key and gets null, by JsonWriter::number.
        for (const auto& [name, value] : factorList(state)) w.member(name, value);
        w.endObject();
    }
}

void writeUnits(JsonWriter& w, JsonFields fields, const std::vector<std::string>& names) {
    std::vector<std::string> written;
    w.key("units");
    w.beginObject();
    auto put = [&](std::string_view name) {
        const auto q = quantityOf(name);
        // Names without a quantity are left out, and one already written is skipped, so the object
        // holds no key twice when `names` repeats a parameter.
        if (!q || std::find(written.begin(), written.end(), name) != written.end()) return;
        written.emplace_back(name);
        w.memberString(name, q->unit);
    };
    if (fields & kFieldParams)
        for (const char* name : kParameterNames) put(name);
    for (const std::string& name : names) put(name);
    w.endObject();
}

std::vector<std::pair<const char*, double>> factorList(const engine::State& state) {
    // The factors of the parameter set, as the start of every run derives them;
    // the values a run changes as it goes (Cam, Imin) belong to its curves.
    const engine::Factors f = engine::derivedFactors(state.params);
    return {{"r1", f.r1},     {"r2", f.r2},  {"rs", f.rs},     {"Iyg", f.Iyg}, {"c1", f.c1},
            {"c2", f.c2},     {"c3", f.c3},  {"U2", f.U2},     {"Ud", f.Ud},   {"U3", f.U3},
            {"Umax", f.Umax}, {"Im", f.Im},  {"Imin", f.Imin}, {"Cam", f.Cam}, {"am", f.am},
            {"E2", f.E2},     {"f", f.f},    {"xp", f.xp},     {"x1", f.x1},   {"x4", f.x4},
            {"xs", f.xs},     {"Qe", f.Qe},  {"Q", f.Q},       {"E", f.E},     {"r3", f.r3},
            {"Vp", f.Vp},     {"Vp1", f.Vp1}};
}

} // namespace tolv::cli
