#include "spice/netlist.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <string_view>
#include <utility>

#include "engine/trig.h"

namespace tolv::spice {

using engine::Factors;
using engine::Parameters;
using engine::tcNul;

namespace {

constexpr double kSupplyFrequency = 50;

// The knee of a valve: its current follows Vk/Rt * ln(1 + exp((u - U0)/Vk)),
// which is (u - U0)/Rt a few Vk above the threshold and dies away
// exponentially below it. 2 mV moves the mean voltages by far less than the
// simulator's own noise, yet keeps the characteristic smooth for Newton steps.
constexpr double kKneeVolts = 0.002;

// Each valve carries an RC snubber: without a capacitance across it, a valve
// that stops while an inductance still drives a falling current would ask for
// an infinitely fast voltage step, and the simulator stalls. The resistor is
// large enough that the snubbers do not ring with the load inductance (an
// underdamped snubber lets the ringing refire a valve whose gate is still on,
// which adds charge to the mean current), and the capacitor small enough that
// its charge per period is far below the load's. With 100 ohm and 10 nF the
// mean current of a discontinuous bridge point rose by 1 %; with these values
// halving the capacitor moves it by 2e-5 relative and halving the resistor by
// 4e-4, which at the same current shifts the mean voltages by below 1e-4.
constexpr double kSnubberOhms = 20e3;
constexpr double kSnubberFarads = 1e-9;

// A very high off-state resistance across each valve keeps every node tied to
// the source when all valves block; at a few hundred volts it passes microamps.
constexpr double kOffStateOhms = 1e8;

// Gate pulses rise and fall in 1 us: short against a period, long enough for
// the step not to be a discontinuity for the integrator.
constexpr double kGateEdgeSeconds = 1e-6;

// Margin of the gate pulse beyond conduction plus overlap, degrees.
constexpr double kGateMarginDeg = 15;

// A resistance or inductance of zero is no element for the simulator (it
// takes a zero resistor for a default of its own, and a loop of sources and
// zero inductances has no solution), so the netlist writes at least these;
// at the largest currents they move a mean voltage by a few millivolts.
// The valve's slope resistance has the same floor: its knee needs a finite
// slope.
constexpr double kSmallestOhms = 1e-6;
constexpr double kSmallestHenries = 1e-9;

// Across each leakage inductance: without it, the leakage and the valve
// snubbers form a resonant circuit that is barely damped when Ra is small,
// and the simulator's step shrinks to nothing (at Ra below about 2 mOhm in
// the default set). At 50 Hz it carries 1e-4 of the phase current.
constexpr double kLeakageDampingOhms = 100;

std::string num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.12g", v);
    return buf;
}

double ohms(double v) {
    return std::max(v, kSmallestOhms);
}

double henries(double v) {
    return std::max(v, kSmallestHenries);
}

struct Valve {
    std::string_view name, anode, cathode;
    double naturalDeg; // where the valve's anode voltage becomes the highest (or
                       // its cathode voltage the lowest), in degrees of phase a
};

// The zero circuit: one valve per phase into the positive bus p; the load
// returns to the star point of the supply (ground).
constexpr Valve kZeroValves[] = {
    {"a", "pa", "p", 30},
    {"b", "pb", "p", 150},
    {"c", "pc", "p", 270},
};

// The bridge: the cathode group into p, the anode group from the negative bus
// nn, fired in the order a+, c-, b+, a-, c+, b-, 60 degrees apart.
constexpr Valve kBridgeValves[] = {
    {"ap", "pa", "p", 30},   {"cn", "nn", "pc", 90}, {"bp", "pb", "p", 150},
    {"an", "nn", "pa", 210}, {"cp", "pc", "p", 270}, {"bn", "nn", "pb", 330},
};

} // namespace

double loopTimeConstant(const Factors& f) {
    // xs and rs are the reactance and resistance of the whole path, supply
    // leakage, valves, reactor and armature.
    return f.xs / (engine::kTwoPi * kSupplyFrequency) / f.rs;
}

Timing settlingTiming(const Factors& f) {
    Timing t;
    const double settle = 12 * loopTimeConstant(f);
    t.totalPeriods = static_cast<int>(std::ceil(settle / t.period)) + 2 * t.windowPeriods;
    return t;
}

os::Result<> checkSimulable(const Parameters& p, const Factors& f) {
    if (!(p.U1 > 0) || !(p.Ktr > 0))
        return os::failure("the supply voltage U1/Ktr is not positive: nothing to simulate");
    const double tau = loopTimeConstant(f);
    if (!std::isfinite(tau) || !(f.rs > 0))
        return os::failure("the DC loop has no resistance: its current never settles");
    const Timing t = settlingTiming(f);
    if (t.totalPeriods > kMostPeriods) {
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      "the DC loop's time constant %.3g s needs %d periods to settle, more "
                      "than %d",
                      tau, t.totalPeriods, kMostPeriods);
        return os::failure(buf);
    }
    return os::done();
}

double overlapDeg(const Parameters& p, double alphaDeg, double current) {
    const double E2 = p.U1 / p.Ktr;
    const double ca = std::cos(engine::degToRad(alphaDeg));
    const double rhs = ca - 2 * p.Xa * current / (engine::kSqrt6 * E2);
    const double end = rhs <= -1 ? 180.0 : std::acos(rhs) * 180 / engine::kPi;
    return std::max(0.0, end - alphaDeg);
}

double gatePulseWidthDeg(const Parameters& p, const Factors& f, double alphaDeg) {
    // A pulse of the valve's conduction (a third of the period in both
    // circuits) plus overlap lets every
    // valve stop by itself when its current falls to zero, as a latching
    // thyristor does. It also covers the second firing of the bridge: when a
    // valve fires, its partner of the other group fired 60 degrees before and
    // its gate is still on, which is what a double pulse gives in
    // discontinuous conduction. Beyond 175 degrees the opposite valve of the
    // same phase would be gated at the same time.
    constexpr double conduction = 120;
    return std::min(175.0, conduction + overlapDeg(p, alphaDeg, f.Im) + kGateMarginDeg);
}

std::string writeNetlist(const Parameters& p, const Factors& f, const OperatingPoint& point,
                         const Timing& timing) {
    const bool zero = p.TypeCirCuit == tcNul;
    const double E2 = p.U1 / p.Ktr;
    const double amplitude = std::sqrt(2.0) * E2;
    const double leakage = p.Xa / (engine::kTwoPi * kSupplyFrequency);
    const double width = gatePulseWidthDeg(p, f, point.alphaDeg);
    const double T = timing.period;
    const std::string ret = zero ? "0" : "nn";

    std::string s;
    s += "* Converter, " + std::string(zero ? "three-phase zero circuit" : "three-phase bridge") +
         ", control angle " + num(point.alphaDeg) + " deg, back-EMF " + num(point.backEmf) + " V\n";

    // Values below what the simulator can take are said where they are raised.
    const std::pair<const char*, double> floored[] = {
        {"Ra", p.Ra}, {"Rt", p.Rt}, {"Rp", p.Rp}, {"R4", p.R4}};
    for (const auto& [name, value] : floored)
        if (value < kSmallestOhms)
            s += "* " + std::string(name) + " = " + num(value) + " is simulated as " +
                 num(kSmallestOhms) + " Ohm\n";
    const std::pair<const char*, double> flooredL[] = {
        {"Xa/(2 pi 50)", leakage}, {"Lp", p.Lp}, {"L4", p.L4}};
    for (const auto& [name, value] : flooredL)
        if (value < kSmallestHenries)
            s += "* " + std::string(name) + " = " + num(value) + " H is simulated as " +
                 num(kSmallestHenries) + " H\n";

    // Supply: star-connected phases of amplitude sqrt(2)*E2 at 50 Hz, the star
    // point grounded; each phase with the transformer's referred resistance
    // Ra and the leakage inductance Xa/(2*pi*50) with its damping resistor.
    // The line current is that of the phase source, reversed.
    const char* phases[] = {"a", "b", "c"};
    const double phaseDeg[] = {0, -120, 120};
    for (int i = 0; i < 3; ++i) {
        const std::string ph = phases[i];
        s += "V" + ph + " s" + ph + " 0 SIN(0 " + num(amplitude) + " " + num(kSupplyFrequency) +
             " 0 0 " + num(phaseDeg[i]) + ")\n";
        s += "Rs" + ph + " s" + ph + " r" + ph + " " + num(ohms(p.Ra)) + "\n";
        s += "Ls" + ph + " r" + ph + " p" + ph + " " + num(henries(leakage)) + "\n";
        s += "Rd" + ph + " r" + ph + " p" + ph + " " + num(kLeakageDampingOhms) + "\n";
    }

    // Valves: a current source of the knee characteristic times the gate
    // signal (0 or 1). The threshold U0 and slope resistance Rt are those of
    // one valve; the softplus is written so that no exponent overflows.
    s += ".func knee(x) {x > 30 ? x : ln(1 + exp(min(x, 30)))}\n";
    const std::string scale = num(kKneeVolts / ohms(p.Rt));
    for (const Valve& v :
         zero ? std::span<const Valve>(kZeroValves) : std::span<const Valve>(kBridgeValves)) {
        const std::string n(v.name), a(v.anode), k(v.cathode);
        double fireDeg = std::fmod(v.naturalDeg + point.alphaDeg, 360.0);
        if (fireDeg < 0) fireDeg += 360;
        s += "Vg" + n + " g" + n + " 0 PULSE(0 1 " + num(fireDeg / 360 * T) + " " +
             num(kGateEdgeSeconds) + " " + num(kGateEdgeSeconds) + " " + num(width / 360 * T) +
             " " + num(T) + ")\n";
        s += "Bv" + n + " " + a + " " + k + " I = V(g" + n + ") * " + scale + " * knee((V(" + a +
             "," + k + ") - " + num(p.U0) + ") / " + num(kKneeVolts) + ")\n";
        s += "Roff" + n + " " + a + " " + k + " " + num(kOffStateOhms) + "\n";
        s += "Rsn" + n + " " + a + " sn" + n + " " + num(kSnubberOhms) + "\n";
        s += "Csn" + n + " sn" + n + " " + k + " " + num(kSnubberFarads) + "\n";
    }

    // Load: a 0 V source that measures the current, the smoothing reactor Lp,
    // Rp, then the armature L4, R4 and the back-EMF as a DC source. The
    // converter voltage is taken at p, the motor voltage at m, both against
    // the return bus.
    s += "Vsense p q 0\n";
    s += "Lp q lr " + num(henries(p.Lp)) + "\n";
    s += "Rp lr m " + num(ohms(p.Rp)) + "\n";
    s += "La m la " + num(henries(p.L4)) + "\n";
    s += "Ra la le " + num(ohms(p.R4)) + "\n";
    s += "Vemf le " + ret + " DC " + num(point.backEmf) + "\n";

    // Means are integrals over whole periods divided by their length. Each
    // integral is taken inside the circuit, by a current source that feeds
    // the measured quantity into a 1 F capacitor while a window signal is on:
    // so it is integrated with the same steps and error control as the
    // circuit itself, and the window edges are time steps of their own. A
    // mean of the stored samples instead would be biased by where the steps
    // fall around the voltage jumps of each commutation. The window edges
    // are ramps of 1 us centred on the window's ends, so the weighted length
    // is exactly that of the window; steeper edges made the simulator stall.
    const std::string retV = zero ? "0" : "nn";
    struct Window {
        const char* suffix;
        double from, to;
    };
    const Window windows[] = {{"prev", timing.previousWindowStart(), timing.lastWindowStart()},
                              {"last", timing.lastWindowStart(), 2 * timing.stop()}};
    constexpr double edge = 1e-6;
    for (const Window& w : windows) {
        const std::string sfx = w.suffix;
        s += "Vw" + sfx + " w" + sfx + " 0 PULSE(0 1 " + num(w.from - edge / 2) + " " + num(edge) +
             " " + num(edge) + " " + num(w.to - w.from - edge) + " " + num(10 * timing.stop()) +
             ")\n";
        const std::pair<const char*, std::string> quantities[] = {
            {"i", "I(Vsense)"}, {"upr", "V(p," + retV + ")"}, {"udv", "V(m," + retV + ")"}};
        for (const auto& [name, expr] : quantities) {
            const std::string node = std::string("x") + name + sfx;
            s += "B" + node + " 0 " + node + " I = " + expr + " * V(w" + sfx + ")\n";
            s += "C" + node + " " + node + " 0 1\n";
            s += "R" + node + " " + node + " 0 1e15\n";
        }
    }

    // Gear integration damps the numerical ringing that trapezoidal steps
    // leave after each switching; the time step is bounded so that every
    // period has at least two thousand points.
    s += ".options method=gear\n";
    s += ".control\n";
    s += "set numdgt=15\n";
    s += "save i(vsense)";
    for (const Window& w : windows)
        for (const char* name : {"i", "upr", "udv"})
            s += std::string(" v(x") + name + w.suffix + ")";
    s += " i(va) i(vc)\n";
    s += "tran " + num(timing.maxStep) + " " + num(timing.stop()) + " " +
         num(timing.previousWindowStart()) + " " + num(timing.maxStep) + "\n";
    s += "let last = length(v(xilast)) - 1\n";
    const std::pair<const char*, const char*> results[] = {{kMeanCurrent, "xilast"},
                                                           {kMeanConverterVoltage, "xuprlast"},
                                                           {kMeanMotorVoltage, "xudvlast"},
                                                           {kPreviousMeanCurrent, "xiprev"},
                                                           {kPreviousConverterVoltage, "xuprprev"},
                                                           {kPreviousMotorVoltage, "xudvprev"}};
    const double length = timing.windowPeriods * timing.period;
    for (const auto& [name, node] : results) {
        s += "let " + std::string(name) + " = v(" + node + ")[last] / " + num(length) + "\n";
        s += "print " + std::string(name) + "\n";
    }
    s += "meas tran " + std::string(kSmallestCurrent) +
         " min i(vsense) from=" + num(timing.lastPeriodStart()) + " to=" + num(timing.stop()) +
         "\n";
    s += "print " + std::string(kSmallestCurrent) + "\n";
    // The line current of phase a over the last period: its mean, the mean of
    // its square and the means of its products with sin and cos of the supply
    // angle of phase a, integrated over the stored steps (the line current
    // has no jumps, unlike the voltages above).
    const double w = engine::kTwoPi * kSupplyFrequency;
    s += "let tolv_line = -i(va)\n";
    const std::pair<const char*, std::string> line[] = {
        {kLineMean, "tolv_line"},
        {kLineMeanSquare, "tolv_line * tolv_line"},
        {kLineSine, "tolv_line * sin(" + num(w) + " * time)"},
        {kLineCosine, "tolv_line * cos(" + num(w) + " * time)"}};
    for (const auto& [name, expr] : line) {
        s += "let " + std::string(name) + "_f = " + expr + "\n";
        s += "meas tran " + std::string(name) + "_int integ " + name +
             "_f from=" + num(timing.lastPeriodStart()) + " to=" + num(timing.stop()) + "\n";
        s += "let " + std::string(name) + " = " + name + "_int / " + num(timing.period) + "\n";
        s += "print " + std::string(name) + "\n";
    }
    // The end of the overlap: the current of phase c, which the valve of
    // phase a takes over, falls to a hundredth of an ampere after the valve
    // fires in the last period. Printed only when found (in continuous
    // current; in the other case the current of phase c has ended before).
    const double fireA = timing.lastPeriodStart() + (30 + point.alphaDeg) / 360 * T;
    s += "meas tran tolv_tcomm when i(vc)=-0.01 rise=1 td=" + num(fireA) + "\n";
    s += "if tolv_tcomm > 0\n";
    s += "let " + std::string(kOverlapDegrees) + " = (tolv_tcomm - " + num(fireA) + ") * " +
         num(360 / T) + "\n";
    s += "print " + std::string(kOverlapDegrees) + "\n";
    s += "end\n";
    s += ".endc\n.end\n";
    return s;
}

} // namespace tolv::spice
