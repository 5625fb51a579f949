// The graph screen's texts in English take no more pixels than the Russian ones in
// each text style the plots draw with, so every title, legend, axis unit and prompt
// keeps its place on the 640 x 350 screen.
#include <gtest/gtest.h>

#include "plot/external_plot.h"
#include "plot_fixture.h"
#include "text/catalogue.h"

namespace tolv::plot {
namespace {

using text::Language;
using text::TextId;

constexpr TextId kGraphScreenTexts[] = {
    TextId::energy_characteristics_2,
    TextId::eff_f_i,
    TextId::eff_cosf_nu_x_f_i,
    TextId::at_a,
    TextId::eff_cosf_nu_x_f_u,
    TextId::at_id,
    TextId::eff,
    TextId::u_v,
    TextId::eff_2,
    TextId::external_and_limiting_characteristics_2,
    TextId::n_l,
    TextId::f5_b_w_mode_f6_colour,
    TextId::f5_b_w_mode_f6_colour_2,
    TextId::and_scale_of_the_ox_axis,
    TextId::f5_b_w_mode_f6_colour_3,
    TextId::regulation_characteristics_vs,
    TextId::control_angle,
    TextId::control_voltage,
    TextId::for_a_double_converter,
    TextId::for_a_single_converter,
    TextId::a_dg,
    TextId::n20_uc_v,
    TextId::deg,
    TextId::dg,
    TextId::a_3,
    TextId::a_4,
    TextId::model_range_legend,
};

class PlotTextsFit : public test_support::PlotFixture {};

TEST_F(PlotTextsFit, EnglishIsNoWiderThanRussianInEveryStyle) {
    struct Style {
        int size, multX, divX, multY, divY;
    } styles[] = {{0, 12, 7, 6, 5}, {5, 1, 1, 1, 1}, {0, 12, 10, 6, 5}};
    for (const Style& s : styles) {
        graphics_.setTextStyle(font_, draw::TextDirection::horizontal, s.size);
        if (s.size == 0) graphics_.setUserCharSize(s.multX, s.divX, s.multY, s.divY);
        for (TextId id : kGraphScreenTexts) {
            const std::string_view ru = text::text(Language::russian, id);
            const std::string_view en = text::text(Language::english, id);
            EXPECT_LE(graphics_.textWidth(en), graphics_.textWidth(ru))
                << text::textName(id) << " \"" << en << "\" in style " << s.size << " " << s.multX
                << "/" << s.divX;
            EXPECT_GT(graphics_.textWidth(en), 0) << text::textName(id);
        }
    }
}

// F1 on the graph screen: a framed black panel over the picture holds the keys, each
// line inside the frame, in either language.
TEST_F(PlotTextsFit, TheKeysPanelHoldsItsLinesInEitherLanguage) {
    constexpr int left = 150, top = 90, right = 490;
    for (Language language : {Language::russian, Language::english}) {
        text::setLanguage(language);
        externalRun();
        ExternalPlot plot(state_, unit_);
        plot.prepare();
        plot.draw(graphics_);
        plot.drawKeys(graphics_);
        expectPixel(left, top, 15, "top left corner of the frame");
        expectPixel(right, top, 15, "top right corner of the frame");
        expectPixel(left + 2, top + 2, 0, "inside the frame");
        EXPECT_GT(countColour(left + 1, top + 1, right - 1, top + 40, 15), 50)
            << "the first line's text; picture " << savePicture();
        graphics_.setTextStyle(font_, draw::TextDirection::horizontal, 0);
        graphics_.setUserCharSize(12, 10, 6, 5);
        std::string line;
        for (char c : std::string(text::text(TextId::help_graph)) + "\n") {
            if (c != '\n') {
                line += c;
                continue;
            }
            EXPECT_LE(left + 14 + graphics_.textWidth(line), right - 4) << line;
            line.clear();
        }
    }
    text::setLanguage(Language::russian);
}

} // namespace
} // namespace tolv::plot
