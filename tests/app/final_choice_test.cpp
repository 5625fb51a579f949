// The final selection: the source data it shows, printing them (several times, the
// dialog staying open) and the lines sent.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/printing/source_data_printout.h"
#include "app/runs/final_choice.h"
#include "common/file_bytes.h"
#include "common/screen_block.h"
#include "run_fixture.h"
#include "text/cp866.h"

namespace tolv::app::testing {
namespace {

using tolv::fixtures::readFile;

using FinalSelect = RunFixture;

TEST_F(FinalSelect, ShowsFiveSourceLinesAndPrintsTwiceWithoutClosing) {
    check([&] {
        // Dialog at desktop (6, 7): its row 1 is screen row 9, the sheet from row 10.
        // The transformer line is broken to fit, so the valves come on row 13; the
        // rest of the sheet is blank.
        EXPECT_TRUE(tolv::testing::screenBlockIs(backend_, 6, 8, R"(
╔═[■]══════════════════════════════════════════════════════════════╗
║                        Текущая информация                        ║
║Схема трёхфазная мостовая                                         ║
║Трансформатор:U1=220 В,Pxx=800 Вт,Xa=0.0121 Ом,Kт=1.85,           ║
║              Ra=0.0039 Ом                                        ║
║Вентили      :U0=1 В,Rт=0.00021 Ом,δ=15 гр                        ║
║Реактор      :Lp=0.0023 Гн,Rp=0.0047 Ом                           ║
║Нагрузка     :Lя=0.00181 Гн,Rя=0.0099 Ом,Iу=592 А,Kп=2.5          ║
║                                                                  ║
║                                                                  ║
║                                                                  ║
║                                                                  ║
║   Графики   ▄               Печать   ▄                Отмена   ▄ ║
║  ▀▀▀▀▀▀▀▀▀▀▀▀             ▀▀▀▀▀▀▀▀▀▀▀▀              ▀▀▀▀▀▀▀▀▀▀▀▀ ║
╚══════════════════════════════════════════════════════════════════╝
)"));
    });
    key(tv::kbRight); // "Печать"
    key(tv::kbEnter);
    key(tv::kbEnter); // Yes
    key(tv::kbEnter); // "Печать" again
    key(tv::kbTab);   // No
    key(tv::kbEnter);
    key(tv::kbEnter); // and a third time, Yes
    key(tv::kbEnter);
    check([&] { EXPECT_TRUE(screenContains(backend_, "Текущая информация")); });
    key(tv::kbRight); // "Отмена"
    key(tv::kbEnter);
    pushSentinels();
    EXPECT_EQ(executeFinalSelect(run_, {engine::gsOut, {}}), tv::cmCancel);
    expectEndedAtSentinels();
    EXPECT_TRUE(graphsShown_.empty());

    std::string one;
    for (const std::string& line : sourceDataPrintLines(state_.params, {engine::gsOut, {}}))
        one += text::cp866ToUtf8(line) + "\n";
    EXPECT_EQ(readFile(paper_), one + one);
}

TEST(SourceDataPrintLines, MarginColonColumnAndTwoEmptyLines) {
    engine::State state;
    engine::SetDefaultValues(state);
    auto lines = sourceDataPrintLines(state.params, {engine::gsOut, {}});
    // Seven lines: the transformer line takes two, then one empty line.
    ASSERT_EQ(lines.size(), 7u);
    for (const auto& line : lines) EXPECT_EQ(line.substr(0, 5), "     ");
    EXPECT_EQ(text::cp866ToUtf8(lines[0]), "     Схема трёхфазная мостовая");
    EXPECT_EQ(text::cp866ToUtf8(lines[2]), "                   Ra=0.0039 Ом");
    for (int k : {1, 3, 4, 5}) EXPECT_EQ(lines[static_cast<size_t>(k)][18], ':') << k; // column 19
    EXPECT_NE(lines[3].find("\x7F="), std::string::npos) << "turn-off angle symbol";
    EXPECT_EQ(lines[6], "     ");

    // Eight lines when the control system is added.
    auto regul =
        sourceDataPrintLines(state.params, {engine::gsAdjust, engine::gsAdjustFromVoltage});
    ASSERT_EQ(regul.size(), 8u);
    EXPECT_EQ(regul[6].substr(0, 28), cp866("     Система управления:Uсм="));
    EXPECT_EQ(text::cp866ToUtf8(regul[7]), "      косинусоидальное опорное напряжение .");
    for (const auto& line : regul) EXPECT_LE(line.size(), 80u);
}

} // namespace
} // namespace tolv::app::testing
