#include "engine/source_data.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/number_parse.h"
#include "engine/str2.h"
#include "text/catalogue.h"
#include "text/literal.h"

namespace tolv::engine {

using namespace text::literals;

namespace {

// Every line of the sheet holds at most 80 characters; longer texts are cut.
void assign(std::string& line, std::string text) {
    if (text.size() > kSourceLineLength) text.resize(kSourceLineLength);
    line = std::move(text);
}

// The value in the sheet's column form where that shows it as it is, else the
// shortest text that reads back as the value (the columns would cut 0.0121 to
// 0.012).
std::string num(double value, int width, int pointPos) {
    std::string text = str2(value, width, pointPos, true);
    const std::optional<double> shown = parseReal(text);
    if (!std::isfinite(value) || (shown && *shown == value)) return text;
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : text;
}

// Breaks a line longer than `width` after its last comma that leaves the first
// part within the width (else at its last blank there); the rest goes on the
// next lines, each starting with `indent` blanks. No word is cut.
std::vector<std::string> wrapped(std::string line, std::size_t width, std::size_t indent) {
    std::vector<std::string> out;
    while (line.size() > width) {
        std::size_t cut = line.rfind(',', width - 1);
        if (cut == std::string::npos || cut < indent) cut = line.rfind(' ', width - 1);
        if (cut == std::string::npos || cut <= indent) break; // one word wider than the line
        out.push_back(line.substr(0, cut + 1));
        std::size_t next = line.find_first_not_of(' ', cut + 1);
        line = std::string(indent, ' ') + (next == std::string::npos ? "" : line.substr(next));
    }
    out.push_back(line);
    return out;
}

// Lines 1 ... 10 from `lines`, each within `width` characters, the rest empty.
void layOut(SourceData& SourceData, const std::vector<std::string>& lines, std::size_t width,
            std::size_t indent) {
    int at = 1;
    for (const std::string& line : lines)
        for (const std::string& part : wrapped(line, width, indent))
            if (at <= 10) assign(SourceData[at++], part);
    for (; at <= 10; ++at) SourceData[at].clear();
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
    if (p.TypeCirCuit == tcNul) assign(SourceData[1], std::string("Схема трёхфазная нулевая"_tr));
    if (p.TypeCirCuit == tcMost) assign(SourceData[1], std::string("Схема трёхфазная мостовая"_tr));

    assign(SourceData[2], std::string("Трансформатор:U1="_tr) + num(p.U1, 6, 4) +
                              std::string(" В,Pxx="_tr) + num(p.Pxx, 6, 4) +
                              std::string(" Вт,"_tr) + "Xa=" + num(p.Xa, 5, 2) +
                              std::string(" Ом,Kт="_tr) + num(p.Ktr, 7, 2) +
                              ",Ra=" + num(p.Ra, 5, 2) + std::string(" Ом"_tr));

    const std::string_view angleSymbol = GraphScreen ? " Ом,б="_tr : " Ом,\x7F="_tr;
    assign(SourceData[3], std::string("Вентили:U0="_tr) + num(p.U0, 7, 2) +
                              std::string(" В,Rт="_tr) + num(p.Rt, 7, 2) +
                              std::string(angleSymbol) + num(p.D2, 7, 3) + std::string(" гр"_tr));

    assign(SourceData[4], std::string("Реактор:Lp="_tr) + num(p.Lp, 6, 2) +
                              std::string(" Гн,Rp="_tr) + num(p.Rp, 6, 2) + std::string(" Ом"_tr));

    assign(SourceData[5], std::string("Нагрузка:Lя="_tr) + num(p.L4, 5, 2) +
                              std::string(" Гн,Rя="_tr) + num(p.R4, 5, 2) +
                              std::string(" Ом,Iу="_tr) + num(p.Ip, 6, 5) +
                              std::string(" А,Kп="_tr) + num(p.K2, 5, 3));

    if (WhereGraph.sub == gsAdjustFromVoltage && WhereGraph.main == gsAdjust) {
        assign(SourceData[6], std::string("Система управления:Uсм="_tr) + num(p.Ucm, 8, 4) +
                                  std::string(" В,Uоп max="_tr) + num(p.Uon, 8, 4) +
                                  std::string(" В,"_tr));
        std::string reference;
        if (p.TypeBasicVoltage == tvCos) reference = "косинусоидальное"_tr;
        if (p.TypeBasicVoltage == tvPila) reference = "пилообразное"_tr;
        assign(SourceData[7], " " + reference + std::string(" опорное напряжение ."_tr));
    } else {
        SourceData[6].clear();
        SourceData[7].clear();
    }

    if (!GraphScreen) {
        for (int i = 1; i <= 6; ++i) alignColon(SourceData[i]);
        // Continuation lines start under the values, after the colon column.
        std::vector<std::string> lines;
        for (int i = 1; i <= 7; ++i) lines.push_back(SourceData[i]);
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        layOut(SourceData, lines, kSourceTextWidth, 14);
        return;
    }
    // Lines are joined where the joined line stays within the sheet's width.
    std::vector<std::string> lines = {SourceData[1], SourceData[2]};
    auto joinOrNot = [&](const std::string& first, const std::string& gap,
                         const std::string& second) {
        if (first.size() + gap.size() + second.size() <= kSourceLineLength) {
            lines.push_back(first + gap + second);
        } else {
            lines.push_back(first);
            lines.push_back(second);
        }
    };
    joinOrNot(SourceData[3], "     ", SourceData[4]);
    lines.push_back(SourceData[5]);
    if (!SourceData[6].empty()) joinOrNot(SourceData[6], "", SourceData[7]);
    layOut(SourceData, lines, kSourceLineLength, 0);
}

} // namespace tolv::engine
