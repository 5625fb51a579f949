#include "engine/source_data.h"

#include <string_view>

#include "engine/str2.h"
#include "text/literal.h"

namespace tolv::engine {

using namespace text::literals;

namespace {

// Every line of the sheet holds at most 80 characters; longer texts are cut.
void assign(std::string& line, std::string text) {
    if (text.size() > kSourceLineLength) text.resize(kSourceLineLength);
    line = std::move(text);
}

std::string num(double value, int width, int pointPos) {
    return str2(value, width, pointPos, true);
}

// Moves the first colon of the line to column 14 by inserting blanks before it; a
// line whose first colon already stands at column 14 or later is left alone.
void alignColon(std::string& line) {
    constexpr std::size_t column = 14;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon + 1 >= column) return;
    std::string moved = line;
    moved.insert(colon, column - 1 - colon, ' ');
    assign(line, moved);
}

} // namespace

void PrepareSourceData(SourceData& SourceData, const Parameters& p, TGraphSelect WhereGraph,
                       bool GraphScreen) {
    if (p.TypeCirCuit == tcNul) assign(SourceData[1], std::string("Схема трёхфазная нулевая"_866));
    if (p.TypeCirCuit == tcMost)
        assign(SourceData[1], std::string("Схема трёхфазная мостовая"_866));

    assign(SourceData[2], std::string("Трансформатор:U1="_866) + num(p.U1, 6, 4) +
                              std::string(" В,Pxx="_866) + num(p.Pxx, 6, 4) +
                              std::string(" Вт,"_866) + "Xa=" + num(p.Xa, 5, 2) +
                              std::string(" Ом,Kт="_866) + num(p.Ktr, 7, 2) +
                              ",Ra=" + num(p.Ra, 5, 2) + std::string(" Ом"_866));

    const std::string_view angleSymbol = GraphScreen ? " Ом,б="_866 : " Ом,\x7F="_866;
    assign(SourceData[3], std::string("Вентили:U0="_866) + num(p.U0, 7, 2) +
                              std::string(" В,Rт="_866) + num(p.Rt, 7, 2) +
                              std::string(angleSymbol) + num(p.D2, 7, 3) + std::string(" гр"_866));

    assign(SourceData[4], std::string("Реактор:Lp="_866) + num(p.Lp, 6, 2) +
                              std::string(" Гн,Rp="_866) + num(p.Rp, 6, 2) +
                              std::string(" Ом"_866));

    assign(SourceData[5], std::string("Нагрузка:Lя="_866) + num(p.L4, 5, 2) +
                              std::string(" Гн,Rя="_866) + num(p.R4, 5, 2) +
                              std::string(" Ом,Iу="_866) + num(p.Ip, 6, 5) +
                              std::string(" А,Kп="_866) + num(p.K2, 5, 3));

    if (WhereGraph.sub == gsAdjustFromVoltage && WhereGraph.main == gsAdjust) {
        assign(SourceData[6], std::string("Система управления:Uсм="_866) + num(p.Ucm, 8, 4) +
                                  std::string(" В,Uоп max="_866) + num(p.Uon, 8, 4) +
                                  std::string(" В,"_866));
        std::string reference;
        if (p.TypeBasicVoltage == tvCos) reference = "косинусоидальное"_866;
        if (p.TypeBasicVoltage == tvPila) reference = "пилообразное"_866;
        assign(SourceData[7], " " + reference + std::string(" опорное напряжение ."_866));
    } else {
        SourceData[6].clear();
        SourceData[7].clear();
    }

    if (!GraphScreen) {
        for (int i = 1; i <= 6; ++i) alignColon(SourceData[i]);
        return;
    }
    assign(SourceData[3], SourceData[3] + "     " + SourceData[4]);
    for (int i = 4; i <= 7; ++i) SourceData[i] = SourceData[i + 1];
    assign(SourceData[5], SourceData[5] + SourceData[6]);
    SourceData[6].clear();
}

} // namespace tolv::engine
