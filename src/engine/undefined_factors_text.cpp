/*
 * Turns groups of table row numbers into sentences, one per group, worded by group size: the
 * English form runs them together in one string, the Russian form returns separate lines and names
 * rows from the table passed in.
 */
#include "engine/undefined_factors_text.h"

#include "engine/parameter_set.h"
#include "text/catalogue.h"
#include "text/literal.h"

namespace tolv::engine {

using namespace text::literals;

namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

std::string abbreviation(const TMyColl& table, int row) {
    // A row outside 0 ... count() - 1 falls back to symbolOfRow, so table.at gets only indexes
    // within the table.
    if (row < 0 || row >= table.count()) return std::string(symbolOfRow(row));
    // Trimmed on a copy: the table keeps its padding, and no gap opens before a comma.
    std::string a = table.at(row).Abbrev;
    while (!a.empty() && a.back() == ' ') a.pop_back();
    return a;
}

} // namespace

std::string undefinedFactorsEn(const ParameterGroups& groups) {
    std::string out;
    for (const std::vector<int>& group : groups) {
        std::vector<std::string> names;
        for (int row : group) names.emplace_back(symbolOfRow(row));
        // Each group adds text, so out is empty only before the first: three groups get two
        // separators.
        out += out.empty() ? "" : "; ";
        // An empty group would take the plural words with no name before them.
        out += joined(names) +
               (group.size() == 1 ? " is 0 or too close to 0" : " are all 0 or too close to 0");
    }
    return out;
}

std::vector<std::string> undefinedFactorsRu(const ParameterGroups& groups, const TMyColl& table) {
    std::vector<std::string> lines;
    for (const std::vector<int>& group : groups) {
        std::vector<std::string> names;
        for (int row : group) names.push_back(abbreviation(table, row));
        lines.push_back(joined(names) + std::string(group.size() == 1
                                                        ? " равно 0 или близко к 0"_tr
                                                        : " все равны 0 или близки к 0"_tr));
    }
    return lines;
}

} // namespace tolv::engine
