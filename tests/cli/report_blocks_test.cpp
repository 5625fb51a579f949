// The blocks of the calculation report, before they are laid out on pages.
#include "cli/report_writer.h"

#include <gtest/gtest.h>

#include "common/default_state.h"
#include "engine/factors.h"
#include "text/catalogue.h"
#include "text/cp866.h"

namespace tolv::cli {
namespace {

using Kind = draw::ReportBlock::Kind;

// The tables of a RunOutput are CP866 text, while the blocks come back in UTF-8. Input lines go
// through here, and expected block lines can stay plain UTF-8 literals.
std::vector<std::string> cp866(std::initializer_list<const char*> utf8) {
    std::vector<std::string> lines;
    for (const char* line : utf8) lines.push_back(text::utf8ToCp866(line));
    return lines;
}

// Turns an input table into the form it has inside a block, so that a test can find it by
// comparing whole lists of lines.
std::vector<std::string> cp866ToUtf8Lines(const std::vector<std::string>& lines) {
    std::vector<std::string> utf8;
    for (const std::string& line : lines) utf8.push_back(text::cp866ToUtf8(line));
    return utf8;
}

TEST(ReportBlocks, EachTableIsABlockOfItsOwnSoThatPagesBreakBetweenTables) {
    engine::State state = fixtures::defaultState(engine::tcMost);
    engine::CalculateFactors(state);
    RunOutput run;
    run.run = "regul";
    CurveOutput curve;
    curve.tableLines = cp866({"Кривая 1", "┌──┐", "│ 1│", "└──┘"});
    run.curves.push_back(curve);
    // Two tables one after the other, the second with a caption of two lines.
    run.after = cp866({"Первая", "┌──┐", "│ 2│", "└──┘", "Вторая", "при Id=5", "┌──┐", "└──┘"});
    const draw::DocumentInfo info{"t", "tolv regul --current 5", "", "tolv 9.9",
                                  "2026-01-02T03:04:05"};
    const draw::Drawing graph;

    const auto blocks = reportBlocks(run, state, &graph, info);
    std::vector<std::vector<std::string>> tables;
    for (const auto& b : blocks)
        if (b.kind == Kind::monospace) tables.push_back(b.lines);
    ASSERT_GE(tables.size(), 5u); // source data, parameters, three tables
    const std::vector<std::vector<std::string>> expected = {
        {"Кривая 1", "┌──┐", "│ 1│", "└──┘"},
        {"Первая", "┌──┐", "│ 2│", "└──┘"},
        {"Вторая", "при Id=5", "┌──┐", "└──┘"},
    };
    // The floor of five above keeps `end() - 3` inside the vector. Comparing just the tail leaves
    // the content of the source data and parameter tables free to change.
    EXPECT_EQ(std::vector(tables.end() - 3, tables.end()), expected);

    EXPECT_EQ(blocks.front().kind, Kind::title);
    EXPECT_EQ(blocks.front().lines.front(), "tolv 9.9 — расчётный отчёт");
    EXPECT_EQ(blocks[1].lines.front(), "Дата: 2026-01-02 03:04:05");
    EXPECT_EQ(blocks.back().kind, Kind::picture);
    // Compared by address: the block points at the caller's drawing, so the drawing must outlive
    // the blocks.
    EXPECT_EQ(blocks.back().picture, &graph);
    EXPECT_EQ(reportBlocks(run, state, nullptr, info).back().kind, Kind::monospace)
        << "no graph, no picture block";
}

TEST(ReportBlocks, PointsOutsideTheModelAreNamedUnderTheirTable) {
    engine::State state = fixtures::defaultState(engine::tcMost);
    engine::CalculateFactors(state);
    RunOutput run;
    run.run = "energy";
    CurveOutput curve;
    curve.tableLines = cp866({"Кривая 1", "┌──┐", "│ 1│", "└──┘"});
    curve.warnings = cp866({"* Вне модели, точки 1: причина"});
    run.curves.push_back(curve);
    // push_back copied the curve, so clearing the notes here affects the second curve only, and
    // both keep the same table lines.
    curve.warnings.clear();
    run.curves.push_back(curve);
    const draw::DocumentInfo info{"t", "tolv energy", "", "tolv 9.9", "2026-01-02T03:04:05"};
    const auto blocks = reportBlocks(run, state, nullptr, info);
    // Both tables have equal lines, so the search stops at the first. If none matches, `first`
    // ends at blocks.size() and the assertion after the loop fails before any index is used.
    size_t first = 0;
    while (first < blocks.size() && blocks[first].lines != cp866ToUtf8Lines(curve.tableLines))
        ++first;
    ASSERT_LT(first + 2, blocks.size());
    EXPECT_EQ(blocks[first + 1].kind, Kind::text);
    EXPECT_EQ(blocks[first + 1].lines, std::vector<std::string>{"* Вне модели, точки 1: причина"});
    // The second table, without such points, has no note after it.
    EXPECT_EQ(blocks[first + 2].lines, cp866ToUtf8Lines(curve.tableLines));
    EXPECT_EQ(first + 3, blocks.size());
}

// The report's own words are in the run's language: its title, headings, date line
// and the source data; nothing Russian is left in an English report.
TEST(ReportBlocks, AnEnglishRunWritesAnEnglishReport) {
    // The language is chosen before the state, whose parameter table holds its texts.
    text::setLanguage(text::Language::english);
    engine::State state = fixtures::defaultState(engine::tcMost);
    engine::CalculateFactors(state);
    RunOutput run;
    run.run = "out";
    run.given = {30};
    const draw::DocumentInfo info{"t", "tolv out --given angle --values 30", "", "tolv 9.9",
                                  "2026-01-02T03:04:05"};
    const auto blocks = reportBlocks(run, state, nullptr, info);
    // The language is shared by the whole process. It goes back to Russian before the first
    // ASSERT, which on failure would leave the test early and let later tests run in English.
    text::setLanguage(text::Language::russian);
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks.front().lines,
              (std::vector<std::string>{"tolv 9.9 — calculation report",
                                        "External and limiting characteristics"}));
    EXPECT_EQ(blocks[1].lines.front(), "Date: 2026-01-02 03:04:05");
    std::vector<std::string> headings;
    for (const auto& b : blocks) {
        if (b.kind == Kind::heading) headings.push_back(b.lines.front());
        // In UTF-8 each letter of the Russian alphabet starts with byte 0xD0 or 0xD1. The dash in
        // the title is E2 80 94 and passes.
        for (const std::string& line : b.lines)
            for (unsigned char c : line) EXPECT_FALSE(c == 0xD0 || c == 0xD1) << line;
    }
    EXPECT_EQ(headings, (std::vector<std::string>{"Run information", "Parameters", "Given values",
                                                  "Tables"}));
}

} // namespace
} // namespace tolv::cli
