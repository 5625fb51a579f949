// An OCR engine reads the numbers of the plots as a reader would: the picture cut
// around each text, scaled up six times and smoothed, black on white. Every legend, axis label,
// prompt key and source-data value must come back exactly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "common/shell_command.h"
#include "engine/source_data.h"
#include "engine/str2.h"
#include "plot/energy_plot.h"
#include "plot/regulation_plot.h"
#include "plot_fixture.h"
#include "text/literal.h"

using namespace tolv;
using namespace tolv::plot;
using namespace tolv::text::literals;

namespace {

class OcrReadingTest : public test_support::PlotFixture {
protected:
    void SetUp() override {
        TOLV_REQUIRE_TOOLS("tesseract", "convert");
        folder_ =
            std::filesystem::temp_directory_path() / ("tolv_ocr_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // What the OCR engine reads in the box (both corners included), the line scaled
    // up `scale` times and smoothed as a scan of printed text would be. Pixels of any
    // colour but the background (0) and the panel (8) are ink.
    std::string read(int left, int top, int right, int bottom, int scale) {
        const auto crop = folder_ / ("box" + std::to_string(++serial_) + ".pgm");
        const auto scaled = folder_ / ("scaled" + std::to_string(serial_) + ".png");
        {
            std::ofstream out(crop, std::ios::binary);
            out << "P5 " << right - left + 1 << " " << bottom - top + 1 << " 255\n";
            for (int y = top; y <= bottom; ++y)
                for (int x = left; x <= right; ++x) {
                    const int c = canvas_.at(x, y);
                    out.put(static_cast<char>(c == 0 || c == 8 ? 255 : 0));
                }
        }
        const std::string command = "convert " + crop.string() + " -filter point -resize " +
                                    std::to_string(scale) +
                                    "00% -blur 0x3 -threshold 60% -bordercolor white -border 30 " +
                                    scaled.string() + " && OMP_THREAD_LIMIT=1 tesseract " +
                                    scaled.string() + " stdout --psm 7 -l rus+eng 2>/dev/null";
        return fixtures::run(command);
    }

    // The numbers in a text, a dash read for the minus sign taken as one; with
    // `values`, only those after "=" (not the digits of names such as "U1").
    static std::vector<std::string> numbers(std::string text, bool values = false) {
        for (const std::string dash : {"\u2014", "\u2013"})
            for (std::size_t at; (at = text.find(dash)) != std::string::npos;)
                text.replace(at, dash.size(), "-");
        static const std::regex number("-?[0-9]+(\\.[0-9]+)?");
        static const std::regex value("= *(-?[0-9]+(\\.[0-9]+)?)");
        std::vector<std::string> found;
        for (auto m = std::sregex_iterator(text.begin(), text.end(), values ? value : number);
             m != std::sregex_iterator(); ++m)
            found.push_back(m->str(values ? 1 : 0));
        return found;
    }

    // The text written at (x, y) in the current style: the OCR engine must read the
    // same numbers in it, in the same order.
    void expectNumbers(int x, int y, const std::string& cp866, bool values = false) {
        constexpr int scale = 6;
        auto& g = graphics_;
        const std::string got = read(std::max(0, x - 2), y - 1, x + g.textWidth(cp866) + 1,
                                     y + g.textHeight(cp866), scale);
        EXPECT_EQ(numbers(got, values), numbers(cp866, values))
            << "read \"" << got << "\" at (" << x << ", " << y << "); " << savePicture();
    }

    std::filesystem::path folder_;
    int serial_ = 0;
};

} // namespace

// The legends and labels of the default regulation run, whose serif digits read
// "592" as "582" and "19.68" as "19.88".
TEST_F(OcrReadingTest, RegulationLegendsAndLabels) {
    auto& r = state_.results;
    state_.run.HowValues = 4;
    state_.run.GraphSelect = {engine::gsAdjust, engine::gsAdjustFromAngle};
    const double currents[] = {100, 19.68, 592, 1480};
    for (int k = 1; k <= 4; ++k) {
        r.Id[k] = currents[k - 1];
        r.tmax[k] = 2;
        r.Alfa_[k][1] = 0, r.Alfa_[k][2] = 163;
        r.Udv[k][1] = 380, r.Udv[k][2] = -190;
    }
    RegulationPlot plot(state_, unit_, engine::gsAdjustFromAngle);
    plot.prepare();
    plot.draw(graphics_);
    // The plot's own text style, kept by the graphics state.
    for (int k = 1; k <= 4; ++k)
        expectNumbers(560, 172 - 24 * k,
                      engine::str2(currents[k - 1], 5, 3, true) + std::string(" А"_866));
    expectNumbers(kAxisLabelRight - graphics_.textWidth("400"), 30, "400");
    expectNumbers(kAxisLabelRight - graphics_.textWidth("-200"), 270, "-200");
    expectNumbers(500 - graphics_.textWidth("180") / 2, 280, "180");
    const std::string prompt("F5-ч/б режим , F6 - цветной режим , ENTER - продолжение ."_866);
    expectNumbers(10, 330, prompt);
}

// Angle legends of the efficiency plot ("68 гр" and "86 гр" both read "88 гр"
// before, "30" read "80").
TEST_F(OcrReadingTest, EfficiencyLegendAngles) {
    const double angles[] = {68, 86, 30, 3.5, 9.25};
    state_.run.HowValues = 5;
    state_.factors.Im = 150;
    auto& r = state_.results;
    for (int k = 1; k <= 5; ++k) {
        r.It_[k][1] = 0, r.It_[k][2] = 150;
        r.KPD[k][1] = r.KPD[k][2] = 0.15 * k;
        r.tmax[k] = 2;
        r.a_[k] = angles[k - 1];
    }
    EnergyPlot plot(state_, unit_, engine::gsEnergKPD);
    plot.prepare();
    plot.draw(graphics_);
    for (int k = 1; k <= 5; ++k)
        expectNumbers(560, 100 + 24 * k,
                      engine::str2(angles[k - 1], 5, 4, false) + std::string("гр"_866));
}

// Every number of the source data under a black-and-white picture, in the small
// source-data style: the values of each line, found where the line writes them.
TEST_F(OcrReadingTest, SourceDataValues) {
    state_.run.HowValues = 0;
    state_.run.GraphSelect = {engine::gsAdjust, engine::gsAdjustFromVoltage};
    RegulationPlot plot(state_, unit_, engine::gsAdjustFromVoltage);
    plot.prepare();
    plot.ColorsOn = false;
    plot.draw(graphics_);
    graphics_.setTextStyle(font_, draw::TextDirection::horizontal, 0);
    graphics_.setUserCharSize(12, 10, 6, 5);
    for (int line = 1; line <= 5; ++line)
        expectNumbers(10, 290 + 10 * (line - 1), unit_.SourceData[line], true);
    std::size_t values = 0;
    for (int line = 1; line <= 5; ++line) values += numbers(unit_.SourceData[line], true).size();
    EXPECT_EQ(values, 16u);
}
