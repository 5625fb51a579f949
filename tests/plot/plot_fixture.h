#pragma once
// Shared set-up of the plot tests: a program state whose result arrays the tests fill
// by hand, a canvas with the graphics state and the generated font, and pixel checks
// that write the picture they got to /tmp when they fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "draw/canvas.h"
#include "draw/font_registry.h"
#include "draw/graphics.h"
#include "draw/palette.h"
#include "draw/png_writer.h"
#include "engine/parameter_set.h"
#include "engine/state.h"
#include "plot/graph_unit.h"

namespace tolv::plot::test_support {

// The font generated into the build folder; registered once for all tests.
inline draw::FontRegistry& sharedFonts(int& fontNumber) {
    static draw::FontRegistry fonts;
    static int number = [] {
        const std::filesystem::path path = std::filesystem::path(TOLV_BUILD_DIR) / "alem.chr";
        auto reg = fonts.registerFile(path);
        if (!reg.ok())
            ADD_FAILURE() << "font " << path << " not loaded (" << reg.why()
                          << "); build the whole tree first";
        return *reg;
    }();
    fontNumber = number;
    return fonts;
}

class PlotFixture : public ::testing::Test {
protected:
    PlotFixture()
        : graphics_(canvas_, sharedFonts(font_)), unit_(sharedFonts(font_), font_, TOLV_BUILD_DIR) {
        engine::SetDefaultValues(state_);
    }

    // Writes the canvas as /tmp/tolv_plot_<suite>_<test>[_tag].png; returns the path.
    std::string savePicture(const std::string& tag = "") const {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string file = std::string(info->test_suite_name()) + "_" + info->name() +
                           (tag.empty() ? "" : "_" + tag);
        for (char& c : file)
            if (c == '/') c = '_'; // parameterised test names
        const std::string name = "/tmp/tolv_plot_" + file + ".png";
        // A picture to look at; one that cannot be written is not the test's failure.
        static_cast<void>(draw::PngWriter::write(name, canvas_, draw::Palette::ega()));
        return name;
    }

    // Colour at (x, y) must be `colour`; on a mismatch the picture is written to /tmp.
    void expectPixel(int x, int y, int colour, const std::string& what) {
        const int got = canvas_.at(x, y);
        if (got != colour)
            ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << got
                          << ", expected " << colour << "; picture written to " << savePicture();
    }

    void expectNotPixel(int x, int y, int colour, const std::string& what) {
        const int got = canvas_.at(x, y);
        if (got == colour)
            ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") must not be " << colour
                          << "; picture written to " << savePicture();
    }

    // Pixels of `colour` inside the rectangle (both corners included).
    int countColour(int left, int top, int right, int bottom, int colour) const {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) n += canvas_.at(x, y) == colour;
        return n;
    }

    // An external run of one curve from 0 A to 37 A, so the first current
    // scale ends at 40 A.
    void externalRun() {
        auto& r = state_.results;
        state_.run.GraphSelect = {engine::gsOut, {}};
        state_.run.HowValues = 1;
        state_.run.WhatGiven = engine::kGivenAngles;
        state_.factors.Im = 37;
        r.tmax[1] = 2;
        r.It_[1][1] = 0, r.It_[1][2] = 37;
        r.Udv[1][1] = 100, r.Udv[1][2] = 80;
        r.Uogr[1] = -50, r.Uogr[2] = -60;
    }

    engine::State state_;
    draw::Canvas canvas_;
    int font_ = 0;
    draw::Graphics graphics_;
    GraphUnit unit_;
};

} // namespace tolv::plot::test_support
