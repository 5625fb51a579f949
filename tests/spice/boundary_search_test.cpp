// The boundary search and the comparison, driven by a stand-in simulator whose
// boundary is known: its current falls linearly with the back-EMF and its
// smallest current reaches zero at a chosen back-EMF.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <unistd.h>

#include "common/default_state.h"
#include "engine/factors.h"
#include "spice/model_point.h"
#include "spice/validation.h"

namespace {

using namespace tolv;
namespace fs = std::filesystem;

// The bridge at 30 degrees with the given back-EMFs.
spice::ValidationCase givenAt30(std::vector<double> emfs, bool boundary) {
    spice::ValidationCase c;
    c.circuit = engine::tcMost;
    c.alphaDeg = 30;
    c.backEmfs = std::move(emfs);
    c.boundary = boundary;
    return c;
}

class BoundarySearchTest : public ::testing::Test {
protected:
    fs::path dir;
    engine::State state = fixtures::defaultState(engine::tcMost);

    void SetUp() override {
        engine::CalculateFactors(state);
        dir = fs::path(TOLV_BUILD_DIR) / "test-scratch" /
              ("spice-boundary-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Current = i0 + 10 A/V * (eb - E); the smallest current is i0 below the
    // mean, so the current stops from E = eb on. The voltages are those of the
    // model's continuous formulas shifted by `shift` volts.
    fs::path standIn(double eb, double i0, double shift) {
        const engine::Factors& f = state.factors;
        const double ud = f.Ud * std::cos(M_PI / 6) - f.U2;
        fs::path p = dir / "fake-simulator";
        std::ofstream out(p);
        out << std::setprecision(17);
        out << "#!/bin/sh\n"
            << "E=$(awk '/^Vemf/ {print $5}' \"$2\")\n"
            << "awk -v E=\"$E\" 'BEGIN { I = " << i0 << " + 10 * (" << eb << " - E); U = " << ud
            << " - " << f.c2 << " * I + " << shift << "; D = " << ud << " - " << f.c1 << " * I + "
            << shift << ";\n"
            << "for (k = 0; k < 2; k++) { s = k ? \"_prev\" : \"\";\n"
            << "printf \"tolv_i%s = %.15g\\n\", s, I;\n"
            << "printf \"tolv_upr%s = %.15g\\n\", s, U;\n"
            << "printf \"tolv_udv%s = %.15g\\n\", s, D }\n"
            << "printf \"tolv_imin = %.15g\\n\", I - " << i0 << " }'\n";
        out.close();
        fs::permissions(p, fs::perms::owner_all);
        return p;
    }
};

TEST_F(BoundarySearchTest, BisectionFindsTheKnownBoundary) {
    const double igr = spice::modelBoundaryCurrent(state.params, state.factors, 30);
    const double eb = spice::modelAtCurrent(state.params, state.factors, 30, igr)->backEmf + 0.01;
    const double i0 = 1.002 * igr;
    spice::Simulator sim(dir, 4, standIn(eb, i0, 0).string());
    spice::ValidationPlan plan{{givenAt30({eb - 20, eb + 0.001}, true)}};
    auto report = spice::runValidation(state, plan, sim);
    ASSERT_EQ(report.boundaries.size(), 1u);
    const auto& b = report.boundaries[0];
    ASSERT_TRUE(b.found) << b.problem;
    EXPECT_NEAR(b.simCurrent, i0, 1e-4 * igr);
    EXPECT_LE(b.currentSpan, 1e-4 * igr);
    EXPECT_LE(b.emfContinuous, eb);
    EXPECT_GT(b.emfStopping, eb);
    EXPECT_NEAR(b.modelCurrent, igr, 1e-12);
    // 0.2 % off the model's boundary: beyond its limit.
    auto failures = spice::validationFailures(report);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[1].find("boundary current"), std::string::npos) << failures[1];

    // The given back-EMFs: one continuous point exactly on the model's
    // formulas, and one where the stand-in's current has stopped but the
    // model's is far above the boundary.
    ASSERT_EQ(report.points.size(), 2u);
    const auto& cont = report.points[0];
    ASSERT_TRUE(cont.simulated) << cont.problem;
    EXPECT_EQ(cont.simRegime, spice::Regime::continuous);
    EXPECT_EQ(cont.model.regime, spice::Regime::continuous);
    EXPECT_NEAR(cont.converterVoltage, cont.model.converterVoltage, 1e-9);
    EXPECT_NE(failures[0].find("regime discontinuous in the simulation, continuous in the model"),
              std::string::npos)
        << failures[0];
}

TEST_F(BoundarySearchTest, TheBracketWidensToABoundaryFarFromTheModels) {
    const double igr = spice::modelBoundaryCurrent(state.params, state.factors, 30);
    const double centre = spice::modelAtCurrent(state.params, state.factors, 30, igr)->backEmf;
    // Far below and far above the model's boundary back-EMF.
    for (double offset : {-30.0, 25.0}) {
        const double eb = centre + offset, i0 = 0.7 * igr;
        spice::Simulator sim(dir, 4, standIn(eb, i0, 0).string());
        auto report =
            spice::runValidation(state, spice::ValidationPlan{{givenAt30({}, true)}}, sim);
        ASSERT_EQ(report.boundaries.size(), 1u);
        const auto& b = report.boundaries[0];
        ASSERT_TRUE(b.found) << offset << ": " << b.problem;
        EXPECT_NEAR(b.simCurrent, i0, 2e-4 * igr) << offset;
        EXPECT_LE(b.emfContinuous, eb);
        EXPECT_GT(b.emfStopping, eb);
    }
}

TEST_F(BoundarySearchTest, AShiftedVoltageIsMeasuredAgainstItsRange) {
    const double igr = spice::modelBoundaryCurrent(state.params, state.factors, 30);
    const double eb = spice::modelAtCurrent(state.params, state.factors, 30, igr)->backEmf;
    // 3 V above the continuous formulas at some 200 V: about 1.4 %.
    spice::Simulator sim(dir, 2, standIn(eb, igr, 3).string());
    spice::ValidationPlan plan{{givenAt30({eb - 20}, false)}};
    auto report = spice::runValidation(state, plan, sim);
    EXPECT_TRUE(report.boundaries.empty());
    ASSERT_EQ(report.points.size(), 1u);
    const auto& p = report.points[0];
    EXPECT_NEAR(p.converterVoltage - p.model.converterVoltage, 3, 1e-9);
    auto failures = spice::validationFailures(report);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("beyond 1.0 %"), std::string::npos) << failures[0];
}

} // namespace
