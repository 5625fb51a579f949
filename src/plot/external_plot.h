#pragma once
// The external and limiting characteristics: load voltage against load current, one
// curve per given value and the limiting characteristic as one more curve. The only
// plot whose current axis the user can change ("+" and "-").
#include "plot/plot.h"
#include "plot/scale_table.h"

namespace tolv::plot {

class ExternalPlot : public Plot {
public:
    using Plot::Plot;

    // Appends the limiting characteristic to Udv and tmax as curve HowValues + 1 and
    // finds the axis bounds.
    void prepare() override;
    // Also "+" (right end of the current axis one table entry smaller, down to the
    // first entry) and "-" (one entry back, up to the initial value); both redraw.
    KeyEffect handleKey(int code) override;
    std::string keyHelp() const override;

    double Itmax() const { return Itmax_; }
    double Udvmaxscr() const { return Udvmaxscr_; }
    double Udvminscr() const { return Udvminscr_; }

protected:
    void drawPicture(GraphPainter& screen) override;

private:
    int curveCount() const; // HowValues, within the rows the arrays have

    ScaleTable Mas_;
    double Itmin_ = 0, Itmax_ = 0;
    double Udvmaxscr_ = 0, Udvminscr_ = 0;
    int OriginScaleIndex_ = 1;
    int DecScaleIndex_ = 0;
    static constexpr int MaxX = 550;
};

} // namespace tolv::plot
