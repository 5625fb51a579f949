// The manual page and the bash completion against the program itself: every command
// and option that `--help` lists is in both, the page renders without a warning, its
// examples run, and the completion offers exactly the options and values there are.
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "install_support.h"

namespace tolv::install {
namespace {

// The page as the build makes it (with the version filled in).
const fs::path kManualPage = fs::path(TOLV_BUILD_DIR) / "packaging" / "tolv.1";
const fs::path kCompletion = fs::path(TOLV_SOURCE_DIR) / "packaging" / "tolv.bash-completion";

std::string help(const std::string& command) {
    return shell(quoted(std::string(TOLV_BINARY)) + " " + command + " --help").output;
}

// The commands `tolv --help` lists.
std::set<std::string> commands() {
    std::set<std::string> names;
    bool inList = false;
    const std::regex entry(R"(^  ([a-z]+)\s)");
    for (const std::string& line : lines(help(""))) {
        if (line.rfind("Subcommands:", 0) == 0) inList = true;
        std::smatch m;
        if (inList && std::regex_search(line, m, entry)) names.insert(m[1]);
    }
    return names;
}

// The long options `tolv COMMAND --help` lists, each with its fixed set of values
// (`TEXT:{a,b}`), if it has one.
std::map<std::string, std::set<std::string>> options(const std::string& command) {
    std::map<std::string, std::set<std::string>> found;
    const std::regex entry(R"(^  (?:-h,)?(--[a-z0-9-]+)(?:\s+[A-Z]+:\{([a-z0-9,]+)\})?)");
    for (const std::string& line : lines(help(command))) {
        std::smatch m;
        if (!std::regex_search(line, m, entry)) continue;
        std::set<std::string> values;
        std::istringstream list(m[2].str());
        for (std::string v; std::getline(list, v, ',');) values.insert(v);
        found[m[1]] = values;
    }
    return found;
}

// What the completion offers for the words typed so far (the last one being
// completed).
std::set<std::string> complete(const std::vector<std::string>& words) {
    std::string array = "tolv";
    for (const std::string& w : words) array += " " + quoted(w);
    const Shell r = shell("bash --norc --noprofile -c " +
                          quoted("source " + quoted(kCompletion) + " && COMP_WORDS=(" + array +
                                 ") && COMP_CWORD=" + std::to_string(words.size()) +
                                 " && _tolv && printf '%s\\n' \"${COMPREPLY[@]}\""));
    std::set<std::string> offered;
    for (const std::string& line : lines(r.output))
        if (!line.empty()) offered.insert(line);
    return offered;
}

std::set<std::string> keysOf(const std::map<std::string, std::set<std::string>>& m) {
    std::set<std::string> keys;
    for (const auto& [k, v] : m) keys.insert(k);
    return keys;
}

TEST(ManualPage, RendersWithoutWarnings) {
    TOLV_REQUIRE_TOOLS("man");
    const Shell r = shell("MANWIDTH=80 man --warnings -l " + quoted(kManualPage) + " >/dev/null");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "");
    // The installed page is this one.
    EXPECT_EQ(
        shell("gzip -dc " + quoted(std::string(TOLV_BUILD_DIR) + "/packaging/tolv.1.gz")).output,
        fixtures::readFile(kManualPage));
}

TEST(ManualPage, NamesEveryCommandAndOption) {
    // Options are written with escaped hyphens in the page's source.
    const std::string page =
        std::regex_replace(fixtures::readFile(kManualPage), std::regex(R"(\\-)"), "-");
    const std::set<std::string> names = commands();
    ASSERT_GE(names.size(), 5u);
    for (const std::string& command : names) {
        EXPECT_NE(page.find(".B tolv " + command), std::string::npos) << command;
        for (const auto& [option, values] : options(command)) {
            EXPECT_NE(page.find(option), std::string::npos) << command << " " << option;
            for (const std::string& v : values)
                EXPECT_NE(page.find(v), std::string::npos) << option << " " << v;
        }
    }
    for (const char* section : {".SH ENVIRONMENT", ".SH FILES", ".SH EXIT STATUS", ".SH EXAMPLES"})
        EXPECT_NE(page.find(section), std::string::npos) << section;
}

TEST(ManualPage, NamesTheVersionAndEveryEnvironmentVariableTheProgramReads) {
    const std::string page = fixtures::readFile(kManualPage);
    EXPECT_NE(page.find(".TH TOLV 1 "), std::string::npos);
    EXPECT_NE(page.find("\"tolv " + std::string(TOLV_VERSION) + "\""), std::string::npos);
    const std::string environment = page.substr(page.find(".SH ENVIRONMENT"));
    const std::regex name("\"(TOLV_[A-Z_]+)\"");
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TOLV_SOURCE_DIR) / "src")) {
        const std::string code = fixtures::readFile(entry.path());
        for (std::sregex_iterator it(code.begin(), code.end(), name), end; it != end; ++it)
            names.insert((*it)[1]);
    }
    EXPECT_GE(names.size(), 3u);
    for (const std::string& n : names)
        EXPECT_NE(environment.find(".B " + n + "\n"), std::string::npos) << n;
}

// The text of a line of the page's source with its escapes for hyphens,
// apostrophes and backslashes written out.
std::string unescaped(std::string line) {
    line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
    line = std::regex_replace(line, std::regex(R"(\\\(aq)"), "'");
    return std::regex_replace(line, std::regex(R"(\\\\)"), "\\");
}

TEST(ManualPage, HasOneExampleForEveryCommandAndEachRuns) {
    const std::string page = fixtures::readFile(kManualPage);
    std::set<std::string> shown;
    ScratchFolder work("man_examples");
    // Each example line is run by the shell as it stands, with `tolv` the build's.
    const std::string tolv = "tolv() { " + quoted(std::string(TOLV_BINARY)) + " \"$@\"; }; ";
    const std::regex use(R"((?:^|\| )tolv ([a-z]+))");
    bool inExample = false;
    for (const std::string& source : lines(page)) {
        if (source == ".EX") inExample = true;
        if (source == ".EE") inExample = false;
        if (!inExample || source.front() == '.') continue;
        const std::string line = unescaped(source);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(line, m, use)) << line;
        shown.insert(m[1]);
        const Shell r = shell("cd " + quoted(work.dir()) + " && " + tolv + line + " >/dev/null");
        EXPECT_EQ(r.status, 0) << line << "\n" << r.output;
    }
    EXPECT_EQ(shown, commands());
}

TEST(BashCompletion, OffersTheCommandsAndEachCommandsOptions) {
    TOLV_REQUIRE_TOOLS("bash");
    std::set<std::string> top = commands();
    top.insert("--help");
    top.insert("--version");
    EXPECT_EQ(complete({""}), top);
    for (const std::string& command : commands())
        EXPECT_EQ(complete({command, "--"}), keysOf(options(command))) << command;
}

TEST(BashCompletion, OffersTheValuesOfEachOptionWithAFixedSet) {
    TOLV_REQUIRE_TOOLS("bash");
    int sets = 0;
    for (const std::string& command : commands())
        for (const auto& [option, values] : options(command)) {
            if (values.empty()) continue;
            EXPECT_EQ(complete({command, option, ""}), values) << command << " " << option;
            ++sets;
        }
    EXPECT_GE(sets, 10);
    // Parameter names go with their '=', and they are those `tolv params` lists.
    EXPECT_EQ(complete({"out", "--set", "Uc"}), (std::set<std::string>{"Ucm="}));
    std::set<std::string> listed;
    for (const std::string& line :
         lines(shell(quoted(std::string(TOLV_BINARY)) + " params --format csv").output))
        if (!line.empty() && line.rfind("name,", 0) != 0)
            listed.insert(line.substr(0, line.find(',')) + "=");
    EXPECT_EQ(listed.size(), 16u);
    EXPECT_EQ(complete({"factors", "--set", ""}), listed);
    // --fields completes each name of its comma list.
    EXPECT_EQ(complete({"out", "--fields", "points,cu"}), (std::set<std::string>{"points,curves"}));
}

} // namespace
} // namespace tolv::install
