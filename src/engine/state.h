#pragma once
// The program state: every program-wide value of the converter calculator,
// grouped by owner. The application holds one State and passes it by
// reference; nothing else keeps mutable program-wide data.
//
// Names are the engineering symbols the calculations use (U1, Ud, Igr, KPD ...);
// arrays keep their index bounds, so Udv[k][j] reads as in the formulas.
#include <cstdint>
#include <string>

#include "engine/param_table.h"
#include "text/parray.h"

namespace tolv::engine {

using text::PArray;

// The circuit (TypeCirCuit): three-phase zero or bridge. A stored file may
// hold another code, which then names neither.
enum class CircuitType : std::uint8_t { nul = 1, most = 2 };
inline constexpr CircuitType tcNul = CircuitType::nul;
inline constexpr CircuitType tcMost = CircuitType::most;

// The reference voltage of the control system (TypeBasicVoltage): cosine or saw.
enum class BasicVoltage : std::uint8_t { cos = 1, pila = 2 };
inline constexpr BasicVoltage tvCos = BasicVoltage::cos;
inline constexpr BasicVoltage tvPila = BasicVoltage::pila;

// Kinds of given values (WhatGiven); none before a run has chosen one.
enum class GivenKind : std::uint8_t { none = 0, voltages = 1, angles = 2, current = 3 };
inline constexpr GivenKind kGivenVoltages = GivenKind::voltages;
inline constexpr GivenKind kGivenAngles = GivenKind::angles;
inline constexpr GivenKind kGivenCurrent = GivenKind::current;

// Converter kinds of the regulation graph (Reverse).
inline constexpr std::uint8_t kOneSetConverter = 0;
inline constexpr std::uint8_t kTwoSetConverter = 1;

// Graph selections (TGraphSelect): the run whose graph is shown, and the
// variant of the energy or the regulation graph. The regulation run calls its
// graph gsRegul, the choice of graphs gsAdjust: one graph, two names.
enum class GraphKind : std::uint8_t { none = 0, out = 1, energ = 2, adjust = 3 };
inline constexpr GraphKind gsOut = GraphKind::out;
inline constexpr GraphKind gsEnerg = GraphKind::energ;
inline constexpr GraphKind gsAdjust = GraphKind::adjust;
inline constexpr GraphKind gsRegul = GraphKind::adjust;

enum class EnergyGraph : std::uint8_t { kpd = 1, fromI = 2, fromU = 3 };
inline constexpr EnergyGraph gsEnergKPD = EnergyGraph::kpd;
inline constexpr EnergyGraph gsEnergFromI = EnergyGraph::fromI;
inline constexpr EnergyGraph gsEnergFromU = EnergyGraph::fromU;

enum class AdjustGraph : std::uint8_t { fromAngle = 1, fromVoltage = 2 };
inline constexpr AdjustGraph gsAdjustFromAngle = AdjustGraph::fromAngle;
inline constexpr AdjustGraph gsAdjustFromVoltage = AdjustGraph::fromVoltage;

// The variant of a selection: an energy or a regulation graph, each numbered
// from 1, or none (the external graph has one variant). Which of the two it is
// follows from the selection's kind.
class GraphVariant {
public:
    constexpr GraphVariant() = default;
    constexpr GraphVariant(EnergyGraph g) : code_(static_cast<std::uint8_t>(g)) {}
    constexpr GraphVariant(AdjustGraph g) : code_(static_cast<std::uint8_t>(g)) {}
    constexpr std::uint8_t code() const { return code_; }
    constexpr EnergyGraph energy() const { return static_cast<EnergyGraph>(code_); }
    constexpr AdjustGraph adjust() const { return static_cast<AdjustGraph>(code_); }
    friend constexpr bool operator==(GraphVariant, GraphVariant) = default;

private:
    std::uint8_t code_ = 0;
};

struct TGraphSelect {
    GraphKind main = GraphKind::none;
    GraphVariant sub;
};

// The calculation form of the parameter set with the circuit settings.
struct Parameters {
    double U1 = 0, Pxx = 0, Xa = 0, Ktr = 0, Ra = 0, U0 = 0, Rt = 0, D2 = 0;
    double Lp = 0, Rp = 0, L4 = 0, R4 = 0, Ip = 0, K2 = 0, Ucm = 0, Uon = 0;
    CircuitType TypeCirCuit = tcMost;
    BasicVoltage TypeBasicVoltage = tvCos;
    // Circuit constants; they belong to TypeCirCuit.
    std::uint8_t n = 2, m = 6;
    double k1 = 2.34, k3 = 2.449489742783178;
};

// Derived circuit factors, recomputed at the start of every run; the runs only
// read them.
struct Factors {
    double r1 = 0, r2 = 0, rs = 0, Iyg = 0, c1 = 0, c2 = 0, c3 = 0, U2 = 0, Ud = 0, U3 = 0;
    double Umax = 0, Im = 0, Imin = 0, Cam = 0, am = 0, E2 = 0, f = 0, xp = 0, x1 = 0, x4 = 0;
    double xs = 0, Qe = 0, Q = 0, E = 0, r3 = 0, Vp = 0, Vp1 = 0;
};

// Run settings kept between runs.
struct RunSettings {
    GivenKind WhatGiven = GivenKind::none;
    std::uint8_t HowValues = 3;       // number of curves
    std::uint8_t HowPoints = 25;      // points per current range, 4 ... 25
    PArray<double, 18, 23> zna;       // given values at 19 ... 18 + HowValues
    PArray<std::string, 1, 5> Znachs; // their texts as typed (code page 866)
    double Idz = 100;                 // the given load current
    TGraphSelect GraphSelect;
    std::uint8_t Reverse = 0; // 0 one-set, 1 two-set converter
};

// Result arrays; the last run owns their contents. Rows are curves, columns points.
struct ResultArrays {
    PArray<double, 1, 23> a_, Ca_;
    PArray<double, 1, 4> Id, Amax_;
    PArray<PArray<double, 1, 100>, 1, 4> Alfa_;
    PArray<PArray<double, 1, 50>, 1, 5> It_, Upr, E1, am_;
    PArray<PArray<double, 1, 50>, 1, 12> Udv, Uynp;
    PArray<double, 1, 50> Uogr;
    PArray<std::int16_t, 1, 12> tmax;
    PArray<PArray<double, 1, 50>, 1, 12> KPD;
    PArray<PArray<double, 1, 50>, 1, 5> Gam, Fi, CosFi, Vu, Xi;
    // Why point j of curve a lies outside the model's range (ModelRangeFault
    // bits, model_range.h); 0 where it does not.
    PArray<PArray<std::uint16_t, 1, 50>, 1, 12> Faults;
};

// Working values of the calculations. Some carry over from one run to the next
// (E1min, Amin), which decides the results of later runs, so they live here.
struct WorkingValues {
    double Uz = 0, Un = 0, B = 0, B1 = 0, l = 0, lmin = 0, lmax = 0;
    double Egr = 0, Igr = 0, Igr1 = 0, Imint = 0, Imine = 0, It = 0;
    // The least current of the minimum-current search, and the trial current
    // where its count-down ended; CalculateFactors starts both from the factors
    // Iyg and Imin, and a curve that makes no search leaves Imin as it was.
    double Iyg = 0, Imin = 0;
    double IgrOfAngle = 0; // Igr as found at the curve's angle, before a run sets it to 0
    double E1min = 0, Aminm = 0, Amin = 0, vIpr = 0, vInep = 0;
    // Energy and regulation sweeps.
    double Um = 0, CosAmt = 0, Amt = 0, CosAnt = 0, Ant = 0, Amax = 0, vA = 0;
    double Alfa = 0, Ca = 0, Cb = 0, gam1 = 0;
    double Alfat = 0, Idt = 0, E1_ = 0; // regulation: smallest angle, last trials
    int j1 = 0, j2 = 0;
    bool CorrectData = true;
};

// The store of result-table lines: slots -10 ... 55, each at most 75 characters
// (code page 866). Slot 0 is the caption, -5 ... -1 the rulers and headings.
struct TableStore {
    PArray<std::string, -10, 55> StringsCharacter;
    int CountCharacterStrings = 0;
    int CountPrintedStrings = 0;
};

struct State {
    TMyColl MyColl;
    Parameters params;
    Factors factors;
    RunSettings run;
    ResultArrays results;
    WorkingValues work;
    TableStore table;
    bool DataChanged = false;
};

} // namespace tolv::engine
