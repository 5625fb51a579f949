/*
 * Keeps one constant table that ties each output name to its CSV column, unit and meaning, and
 * gives two ways in: the whole table for listing, or a lookup of a single name. Nothing is built
 * or changed at run time.
 */
#include "cli/quantities.h"

namespace tolv::cli {

namespace {

// Each row is name, column, unit, meaning. An empty column means the value gets no CSV column of
// its own, an empty unit a pure number. Names are unique, but columns are not: "alpha" and "Alfa_"
// both give "alpha_deg", so look rows up by name and not by column.
constexpr Quantity kQuantities[] = {
    // The parameter set.
    {"U1", "", "V", "primary phase voltage of the transformer"},
    {"Pxx", "", "W", "no-load losses of the transformer"},
    {"Xa", "", "Ohm", "leakage reactance of the transformer"},
    {"Ktr", "", "", "transformation ratio"},
    {"Ra", "", "Ohm", "referred resistance of the transformer"},
    {"U0", "", "V", "threshold voltage of a valve"},
    {"Rt", "", "Ohm", "on-state slope resistance of a valve"},
    {"D2", "", "deg", "least turn-off margin angle"},
    {"Lp", "", "H", "inductance of the smoothing reactor"},
    {"Rp", "", "Ohm", "resistance of the smoothing reactor"},
    {"L4", "", "H", "armature inductance"},
    {"R4", "", "Ohm", "armature resistance"},
    {"Ip", "", "A", "steady load current"},
    {"K2", "", "", "overload factor"},
    {"Ucm", "", "V", "bias voltage of the control system"},
    {"Uon", "", "V", "largest reference voltage of the control system"},
    // Single values of a curve.
    {"alpha", "alpha_deg", "deg", "control angle the curve is computed at"},
    {"Egr", "", "V", "back-EMF at the boundary of continuous current"},
    {"Igr", "", "A", "boundary current between discontinuous and continuous current"},
    {"Imint", "", "A", "least current of the curve"},
    {"Imin", "", "A", "current the curve's minimum-current search ended at"},
    {"Iyg", "", "A", "smallest current the minimum-current search goes down to"},
    {"Cam", "", "", "cosine of the largest control angle at the point's current"},
    {"Id", "", "A", "load current of the regulation curve"},
    {"Amax_", "", "deg", "largest control angle at the curve's current"},
    {"Alfat", "", "deg", "smallest control angle of the curve"},
    {"Amt", "", "deg", "control angle where the current becomes continuous"},
    {"Ant", "", "deg", "control angle where the current becomes discontinuous"},
    {"Amax", "", "deg", "largest control angle at the given current"},
    // Point arrays.
    {"It_", "I_A", "A", "load current"},
    {"Upr", "U_conv_V", "V", "mean voltage of the converter"},
    {"Udv", "U_motor_V", "V", "mean voltage of the motor"},
    {"Uogr", "U_limit_V", "V", "voltage of the limiting characteristic"},
    {"am_", "alpha_max_deg", "deg", "largest control angle at the current"},
    {"KPD", "efficiency", "", "efficiency"},
    {"CosFi", "cos_phi", "", "displacement factor cos phi"},
    {"Vu", "nu", "", "distortion factor"},
    {"Xi", "chi", "", "power factor"},
    {"Gam", "gamma_deg", "deg", "commutation angle"},
    {"Alfa_", "alpha_deg", "deg", "control angle"},
    {"Uynp", "U_control_V", "V", "control voltage"},
};

} // namespace

// Hands out the static table itself with its length in `count`; the pointer stays valid for the
// whole run and the caller frees nothing.
const Quantity* quantities(std::size_t& count) {
    count = std::size(kQuantities);
    return kQuantities;
}

// A linear search by exact, case-sensitive match: "Amax" and "Amax_" are different rows, and
// "amax" finds nothing. The copy returned holds views of string literals, so it may be kept.
std::optional<Quantity> quantityOf(std::string_view name) {
    for (const Quantity& q : kQuantities)
        if (q.name == name) return q;
    return std::nullopt;
}

} // namespace tolv::cli
