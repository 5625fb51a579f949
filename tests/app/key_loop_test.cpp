#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/runs/graphs.h"
#include "plot/plot_fixture.h"
#include "show/display.h"

using namespace tolv;
using namespace tolv::plot;
using namespace tolv::app;

namespace {

// A display that records what the key loop does with it and hands out scripted keys;
// after the script it reads Enter, as a closed display does.
class ScriptedDisplay : public show::Display {
public:
    struct Log {
        std::vector<std::string> events; // "show", "discard", "read <code>"
        std::vector<draw::Canvas> pictures;
    };
    ScriptedDisplay(Log& log, std::vector<int> keys) : log_(log), keys_(std::move(keys)) {}

    std::string name() const override { return "script"; }
    void show(const draw::Canvas& canvas, const draw::Palette&) override {
        log_.events.push_back("show");
        log_.pictures.push_back(canvas);
    }
    int readKey() override {
        const int code = next_ < keys_.size() ? keys_[next_++] : 13;
        log_.events.push_back("read " + std::to_string(code));
        return code;
    }
    void discardKeys() override { log_.events.push_back("discard"); }

private:
    Log& log_;
    std::vector<int> keys_;
    std::size_t next_ = 0;
};

class KeyLoopTest : public test_support::PlotFixture {
protected:
    tolv::os::Result<> run(std::vector<int> keys) {
        return showSelectedGraph(state_, unit_, std::make_unique<ScriptedDisplay>(log_, keys));
    }
    ScriptedDisplay::Log log_;
};

} // namespace

TEST_F(KeyLoopTest, FunctionKeysRedrawInTheirModeAndEnterLeaves) {
    externalRun();
    const tolv::os::Result<> result = run({0, 63, 'x', 0, 64, 27, 13, 0, 63});
    ASSERT_TRUE(result) << result.why();
    const std::vector<std::string> expected = {
        "show",   "discard", "read 0",   "read 63", // F5
        "show",   "discard", "read 120",            // ignored: no drawing
        "read 0", "read 64",                        // F6
        "show",   "discard", "read 27",             // Escape does not leave
        "read 13"};                                 // the keys after Enter stay unread
    EXPECT_EQ(log_.events, expected);
    ASSERT_EQ(log_.pictures.size(), 3u);
    EXPECT_EQ(log_.pictures[0].at(60, 40), 8) << "colour mode first: the panel";
    EXPECT_EQ(log_.pictures[1].at(60, 40), 0) << "black and white: no panel";
    EXPECT_EQ(log_.pictures[2], log_.pictures[0]) << "F6 draws the colour picture again";
}

TEST_F(KeyLoopTest, F1ShowsTheKeysUntilTheNextKeyThenThePictureAgain) {
    externalRun();
    // F1, then Enter closes the panel only (it is not acted on), Enter leaves.
    const tolv::os::Result<> result = run({0, 59, 13, 13});
    ASSERT_TRUE(result) << result.why();
    const std::vector<std::string> expected = {
        "show", "discard", "read 0",  "read 59", // F1: the panel
        "show", "discard", "read 13",            // any key: the picture again
        "show", "discard", "read 13"};           // Enter leaves
    EXPECT_EQ(log_.events, expected);
    ASSERT_EQ(log_.pictures.size(), 3u);
    EXPECT_NE(log_.pictures[1], log_.pictures[0]) << "the panel over the picture";
    EXPECT_EQ(log_.pictures[2], log_.pictures[0]) << "the picture as it was";
}

TEST_F(KeyLoopTest, PlusAndMinusRedrawTheExternalPlotAtAnotherScale) {
    externalRun();
    ASSERT_TRUE(run({'+', '+', '-', 13}));
    ASSERT_EQ(log_.pictures.size(), 4u);
    EXPECT_NE(log_.pictures[1], log_.pictures[0]);
    EXPECT_NE(log_.pictures[2], log_.pictures[1]);
    EXPECT_EQ(log_.pictures[3], log_.pictures[1]) << "'-' after two '+' gives the 25 A scale";
}

TEST_F(KeyLoopTest, PlusAndMinusAreIgnoredByTheOtherPlots) {
    state_.run.GraphSelect = {engine::gsEnerg, engine::gsEnergKPD};
    state_.run.HowValues = 1;
    state_.factors.Im = 100;
    ASSERT_TRUE(run({'+', '-', 0, 64, 13}));
    EXPECT_EQ(log_.pictures.size(), 2u);
}

TEST_F(KeyLoopTest, EveryShowingStartsInColourWithFreshScale) {
    externalRun();
    ASSERT_TRUE(run({'+', 0, 63, 13}));
    const draw::Canvas first = log_.pictures[0];
    log_ = {};
    externalRun();
    ASSERT_TRUE(run({13}));
    ASSERT_EQ(log_.pictures.size(), 1u);
    EXPECT_EQ(log_.pictures[0].at(60, 40), 8);
    // Same picture as the first one of the first showing, apart from the curves, which
    // start from the remembered previous point: compare the labels' rows.
    for (int y = 280; y < 300; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(log_.pictures[0].at(x, y), first.at(x, y));
}

TEST_F(KeyLoopTest, RegulationTwoSetShowingMirrorsTheCurves) {
    state_.run.GraphSelect = {engine::gsAdjust, engine::gsAdjustFromVoltage};
    state_.run.Reverse = 1;
    state_.run.HowValues = 4;
    for (int k = 1; k <= 4; ++k) {
        state_.results.tmax[k] = 1;
        state_.results.Udv[k][1] = 100;
    }
    ASSERT_TRUE(run({13}));
    EXPECT_EQ(state_.run.HowValues, 8);
    EXPECT_EQ(state_.results.Udv[8][1], -100);
}

TEST_F(KeyLoopTest, GraphScreenThatCannotOpenIsReported) {
    const auto empty = std::filesystem::temp_directory_path() / "tolv_plot_no_driver";
    std::filesystem::create_directories(empty);
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(empty); // the driver is looked for here as well
    GraphUnit unit(test_support::sharedFonts(font_), font_, empty);
    externalRun();
    const tolv::os::Result<> result =
        Schedules_Vnesh(state_, unit, std::make_unique<ScriptedDisplay>(log_, std::vector<int>{}));
    std::filesystem::current_path(before);
    ASSERT_FALSE(result);
    EXPECT_FALSE(result.why().empty());
    EXPECT_TRUE(log_.events.empty()) << "nothing shown, no key read";
}

TEST_F(KeyLoopTest, SelectionWithoutAPlotShowsNothing) {
    state_.run.GraphSelect = {};
    const tolv::os::Result<> result = run({13});
    EXPECT_FALSE(result);
    EXPECT_TRUE(log_.events.empty());
}
