// The README's worked study runs as it is written there and gives what the single
// commands give; its parameter table is the one `tolv params` prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "cli/run_tolv.h"
#include "common/required_tool.h"
#include "common/shell_command.h"

using tolv::testing::linesOf;
using tolv::testing::runTolv;
using tolv::testing::shellQuote;
using tolv::testing::slurp;
namespace fs = std::filesystem;

namespace {

// Read once at static initialization, so readmeBlock and both tests search the same text.
const std::string kReadme = slurp(std::string(TOLV_SOURCE_DIR) + "/README.md");

// The lines between two marker lines of the README, without their indent.
std::vector<std::string> readmeBlock(const std::string& begin, const std::string& end) {
    // The end marker is tested before a line is stored and the begin marker after, so neither
    // marker lands in the block. Markers are compared with their indent. A line inside must hold
    // something other than spaces, because substr throws when find_first_not_of gives npos.
    std::vector<std::string> block;
    bool inside = false;
    for (const std::string& line : linesOf(kReadme)) {
        if (inside && line == end) return block;
        if (inside) block.push_back(line.substr(line.find_first_not_of(' ')));
        if (line == begin) inside = true;
    }
    // Reached when the begin marker is absent or no end marker follows it. ADD_FAILURE does not
    // stop the test, so the caller goes on with an empty block.
    ADD_FAILURE() << "no block " << begin;
    return {};
}

std::vector<std::string> split(const std::string& line, char by) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(by, start);
        // For the last field `at` is npos, and the huge count is cut at the end of the line. Empty
        // fields are kept: "a,,b" gives three. Quotes have no special meaning.
        fields.push_back(line.substr(start, at - start));
        if (at == std::string::npos) return fields;
        start = at + 1;
    }
}

} // namespace

TEST(ReadmeStudy, RunsAsWritten) {
    TOLV_REQUIRE_TOOLS("awk", "jq", "gnuplot");
    const std::vector<std::string> glue =
        readmeBlock("<!-- worked study: begin -->", "<!-- worked study: end -->");
    // The README counts them.
    EXPECT_EQ(glue.size(), 4u);
    EXPECT_NE(kReadme.find("The glue is four lines"), std::string::npos);

    const fs::path dir = fs::temp_directory_path() / ("tolv-study-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string script;
    for (const std::string& line : glue) script += line + "\n";
    const std::string bin = fs::path(TOLV_BINARY).parent_path().string();
    // The folder of the built binary comes first in PATH, so the study's `tolv` is this build.
    // With -e the shell stops at a failing line, and 2>&1 puts error text into `out`, so the
    // comparison below demands silence as well as success.
    const std::string out =
        tolv::fixtures::run("cd " + shellQuote(dir.string()) + " && PATH=" + shellQuote(bin) +
                            ":\"$PATH\" sh -ec " + shellQuote(script) + " 2>&1; echo \"exit $?\"");
    EXPECT_EQ(out, "exit 0\n");

    const auto rows = linesOf(slurp((dir / "study.csv").string()));
    ASSERT_EQ(rows.size(), 1u + 12 * 3);
    EXPECT_EQ(rows[0], "Lp_H,alpha_deg,Igr_A");
    int longValues = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto f = split(rows[i], ',');
        ASSERT_EQ(f.size(), 3u) << rows[i];
        longValues += f[0].size() > 7;
        // The sweep value goes back to the command as the very text of the CSV, so no rounding
        // comes between the two runs and the results can be compared exactly.
        const auto single = runTolv({"out", "--set", "Lp=" + f[0], "--given", "angle", "--values",
                                     f[1], "--points", "4", "--format", "json"});
        ASSERT_EQ(single.exitCode, 0) << single.err;
        EXPECT_EQ(std::strtod(f[2].c_str(), nullptr),
                  nlohmann::json::parse(single.out)["curves"][0]["Igr"].get<double>())
            << rows[i];
    }
    EXPECT_GT(longValues, 3); // the sweep needs more than the dialog's 7 characters
    // The rows the README shows are rows of the file.
    for (const std::string& shown : readmeBlock("    Lp_H,alpha_deg,Igr_A", "    …"))
        EXPECT_NE(std::find(rows.begin(), rows.end(), shown), rows.end()) << shown;
    EXPECT_NE(kReadme.find("    " + rows.back() + "\n"), std::string::npos) << rows.back();

    const std::string svg = slurp((dir / "study.svg").string());
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    for (const char* title : {"30 deg", "60 deg", "90 deg"})
        EXPECT_NE(svg.find(title), std::string::npos) << title;
    fs::remove_all(dir);
}

TEST(ReadmeStudy, ParameterTableIsWhatParamsPrints) {
    const auto csv = linesOf(runTolv({"params", "--format", "csv"}).out);
    const auto json = nlohmann::json::parse(runTolv({"params", "--format", "json"}).out);
    ASSERT_EQ(json.size(), 16u);
    for (std::size_t i = 0; i < json.size(); ++i) {
        const auto& p = json[i];
        // The CSV has a heading line, hence i + 1, and must list the parameters in the order of
        // the JSON. The range is counted from the end of the row, where a comma inside an earlier
        // text field cannot shift it.
        const auto f = split(csv[i + 1], ',');
        const std::string unit = p["unit"].get<std::string>();
        const std::string row =
            "| `" + p["name"].get<std::string>() + "` | " + p["symbol"].get<std::string>() + " | " +
            p["meaning"].get<std::string>() + " | " + (unit.empty() ? "—" : unit) + " | " +
            f[f.size() - 3] + " … " + f[f.size() - 2] + " | " +
            p["default_text"].get<std::string>() + " |";
        EXPECT_NE(kReadme.find(row + "\n"), std::string::npos) << row;
    }
}
