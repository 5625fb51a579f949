#include "cli/json_output.h"

#include "engine/factors.h"

namespace tolv::cli {

void writeParameterSet(JsonWriter& w, const engine::State& state) {
    const auto& p = state.params;
    const std::pair<const char*, double> items[] = {
        {"U1", p.U1}, {"Pxx", p.Pxx}, {"Xa", p.Xa},   {"Ktr", p.Ktr}, {"Ra", p.Ra}, {"U0", p.U0},
        {"Rt", p.Rt}, {"D2", p.D2},   {"Lp", p.Lp},   {"Rp", p.Rp},   {"L4", p.L4}, {"R4", p.R4},
        {"Ip", p.Ip}, {"K2", p.K2},   {"Ucm", p.Ucm}, {"Uon", p.Uon}};
    w.key("params");
    w.beginObject();
    for (const auto& [name, value] : items) w.member(name, value);
    w.endObject();
    w.memberInteger("TypeCirCuit", p.TypeCirCuit);
    w.memberInteger("TypeBasicVoltage", p.TypeBasicVoltage);
    w.key("factors");
    w.beginObject();
    for (const auto& [name, value] : factorList(state)) w.member(name, value);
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
