#pragma once
// The regulation characteristics: load voltage against control angle (GraphSelect.sub
// 1) or against control voltage (2), one curve per load current; for a two-set
// converter (Reverse = 1) each curve is joined by its mirror image about the origin.
#include "plot/plot.h"
#include "plot/scale_table.h"

namespace tolv::plot {

class RegulationPlot : public Plot {
public:
    RegulationPlot(engine::State& state, GraphUnit& unit, engine::AdjustGraph variant)
        : Plot(state, unit), variant_(variant) {}

    // Two-set: writes the mirrored curves into rows HowValues + 1 ... of Udv, Uynp and
    // tmax and doubles HowValues. Then finds the voltage axis bounds.
    void prepare() override;

    double Udvmaxscr() const { return Udvmaxscr_; }
    double Udvminscr() const { return Udvminscr_; }

protected:
    void drawPicture(GraphPainter& screen) override;

private:
    int curveCount() const;

    engine::AdjustGraph variant_;
    double Udvmaxscr_ = 0, Udvminscr_ = 0;
};

} // namespace tolv::plot
