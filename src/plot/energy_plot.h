#pragma once
// The energy characteristics in three variants (GraphSelect.sub): efficiency against
// current for several angles (1); efficiency, cos F, Nu and X against current (2) or
// against the load voltage at one current (3). The vertical axis runs from 0 to 1.
#include "plot/plot.h"
#include "plot/scale_table.h"

namespace tolv::plot {

class EnergyPlot : public Plot {
public:
    EnergyPlot(engine::State& state, GraphUnit& unit, engine::EnergyGraph variant)
        : Plot(state, unit), variant_(variant) {}

    void prepare() override;

    double Itmax() const { return Itmax_; }
    double Udvmaxscr() const { return Udvmaxscr_; }
    double Udvminscr() const { return Udvminscr_; }

protected:
    // Variants 2 and 3 set HowValues to 4, the number of curves they draw.
    void drawPicture(GraphPainter& screen) override;

private:
    // The horizontal and vertical value of point i of curve k.
    double horizontal(int k, int i) const;
    double vertical(int k, int i) const;

    engine::EnergyGraph variant_;
    ScaleTable Mas_;
    double Itmin_ = 0, Itmax_ = 0;
    double Udvminscr_ = 0, Udvmaxscr_ = 0;
    double KPDMin_ = 0, KPDMax_ = 1;
};

} // namespace tolv::plot
