// The marks of points outside the model's range: the limits of each kind and
// the notes that name the points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model_range.h"
#include "engine/parameter_set.h"
#include "text/cp866.h"

using namespace tolv::engine;
using tolv::text::cp866ToUtf8;

// Both points of curve 1 get the same factors, and the curve is then marked three times with
// different switches. Point 1 stays at 0 along the current, both points count in the sweep, and
// the power-factor marks drop out when those factors are left aside.
TEST(ModelRange, EnergyPointLimits) {
    struct Case {
        const char* name;
        CircuitType circuit;
        double Vu, Xi, Gam, KPD;
        std::uint16_t faults;
    };
    // The values sit on or just past the limits. Exactly 1 passes for Nu while 1.0001 does not,
    // and the overlap limit follows the circuit: 61 degrees is marked in the bridge but passes in
    // the zero circuit, where 121 is marked.
    const std::vector<Case> cases = {
        {"valid", tcMost, 0.99, 0.8, 30, 0.9, 0},
        {"Nu at 1", tcMost, 1.0, 0.8, 30, 0.9, 0},
        {"Nu above 1", tcMost, 1.0001, 0.8, 30, 0.9, kDistortionAboveOne},
        {"X above 1", tcMost, 1.2, 1.01, 30, 0.9, kDistortionAboveOne | kPowerFactorAboveOne},
        {"bridge G 60", tcMost, 0.9, 0.5, 60, 0.9, 0},
        {"bridge G 61", tcMost, 0.9, 0.5, 61, 0.9, kOverlappingCommutations},
        {"zero G 61", tcNul, 0.9, 0.5, 61, 0.9, 0},
        {"zero G 121", tcNul, 0.9, 0.5, 121, 0.9, kOverlappingCommutations},
        {"negative G", tcNul, 0.9, 0.5, -0.1, 0.9, kNegativeCommutation},
        {"efficiency above 1", tcMost, 0.9, 0.5, 20, 1.001, kEfficiencyOutside},
        {"efficiency below 0", tcMost, 0.9, 0.5, 20, -0.001, kEfficiencyOutside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        State s;
        SetDefaultValues(s);
        s.params.TypeCirCuit = c.circuit;
        // SetDefaultValues leaves the bridge selected, so the constants must be set again once the
        // circuit has changed.
        setCircuitConstants(s.params);
        ResultArrays& r = s.results;
        r.tmax[1] = 2;
        for (int j = 1; j <= 2; ++j) {
            r.Vu[1][j] = c.Vu, r.Xi[1][j] = c.Xi, r.Gam[1][j] = c.Gam, r.KPD[1][j] = c.KPD;
            // A filled word shows that marking replaces the old marks, even with 0; marks merely
            // added to it would fail the comparison.
            r.Faults[1][j] = 0xFFFF;
        }
        // Point 1 of a curve against the current is its no-load point, set
        // rather than computed; every point of the sweep counts.
        markEnergyCurve(s, 1, true, false);
        EXPECT_EQ(faultsOf(s, 1), (PointFaults{0, c.faults}));
        s.run.Idz = 100;
        markEnergyCurve(s, 1, true, true);
        EXPECT_EQ(faultsOf(s, 1), (PointFaults{c.faults, c.faults}));
        // Without the power factors only the efficiency counts.
        markEnergyCurve(s, 1, false, false);
        EXPECT_EQ(faultsOf(s, 1), (PointFaults{0, std::uint16_t(c.faults & kEfficiencyOutside)}));
    }
}

TEST(ModelRange, RegulationVoltageThatRisesWithTheAngle) {
    State s;
    SetDefaultValues(s);
    ResultArrays& r = s.results;
    r.Id[1] = 5;
    const double angles[] = {30, 30, 40, 50, 60};
    // A rise of a few millivolts is the bisections' own; 1.5 V is not.
    const double volts[] = {150, 150, 150.004, 151.5, 140};
    r.tmax[1] = 5;
    for (int j = 1; j <= 5; ++j)
        r.Alfa_[1][j] = angles[j - 1], r.Udv[1][j] = r.Upr[1][j] = volts[j - 1];
    markRegulationCurve(s, 1);
    // Point 3 is 0.004 V above point 2 and passes; point 4 is 1.496 V above point 3 and is marked.
    // Point 5 falls, and the equal pair at 30 degrees is no rise.
    EXPECT_EQ(faultsOf(s, 1), (PointFaults{0, 0, 0, kVoltageRisesWithAngle, 0}));
}

TEST(ModelRange, NotesNameThePointsAsRuns) {
    const PointFaults faults = {0,
                                kDistortionAboveOne,
                                kDistortionAboveOne,
                                0,
                                kDistortionAboveOne | kOverlappingCommutations,
                                kDistortionAboveOne,
                                kDistortionAboveOne,
                                0,
                                kDistortionAboveOne};
    std::vector<std::string> notes;
    for (const std::string& n : modelRangeNotes(faults, 3)) notes.push_back(cp866ToUtf8(n));
    // Entry 0 is point 1. The distortion bit stands at points 2, 3, 5, 6, 7 and 9, which gives
    // 2-3, 5-7, 9; point 5 carries two bits and so appears in both notes.
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "* Вне модели, точки 2-3, 5-7, 9: Nu > 1 и X > cos F: велик угол "
                         "коммутации",
                         "* Вне модели, точки 5: G > 120 гр.: коммутации перекрываются"}));
    EXPECT_TRUE(modelRangeNotes(PointFaults(5, 0), 6).empty());
}
