// One language a run on the command line: tables, CSV and JSON captions in English
// when the locale or TOLV_LANG asks for it, byte for byte the Russian default
// otherwise.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/required_tool.h"

namespace {

// Standard output and standard error of a shell command.
std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        std::size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            out.append(buffer.data(), n);
        ::pclose(pipe);
    }
    return out;
}

// That of tolv with `environment` set and every other language variable unset.
std::string outputWith(const std::string& environment, const std::string& args) {
    return commandOutput("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG -u TOLV_LANG " +
                         environment + " '" + std::string(TOLV_BINARY) + "' " + args +
                         " </dev/null 2>&1");
}

bool hasCyrillic(const std::string& utf8) {
    for (unsigned char c : utf8)
        if (c == 0xD0 || c == 0xD1) return true;
    return false;
}

struct LanguageRun {
    const char* args;
    const char* russian; // a caption the Russian output has
    const char* english; // and the English one
};

constexpr LanguageRun kRuns[] = {
    {"out --given angle --values 30,60", "Внешние и ограничительная характеристики при A=",
     "External and limiting characteristics at A="},
    {"out --given voltage --values 100", "Таблица соответствия угла заданному напряжению",
     "Table of the angle for the given voltage"},
    {"energy --mode 0 --given angle --values 30,40", "КПД при A =", "Eff at A ="},
    {"energy --mode 2 --current 300", "при Iэ =", "at Id ="},
    {"regul --current 5",
     "Регулировочная характеристика при Id =", "Regulation characteristic at Id ="},
    {"energy --mode 1 --given voltage --values 100 --format json", "КПД, cos F, Nu, X, G = f(I)",
     "Eff, cos F, Nu, X, G = f(I)"},
    {"out --given angle --values 30 --format json", "Внешние и ограничительная",
     "External and limiting"},
    // Points outside the model: the table's footnote, the stderr line of a table or a
    // CSV, the JSON warnings.
    {"energy --mode 2 --current 1400 --set Xa=0.05", "* Вне модели, точки 1-5, 14-15: Nu > 1 и X",
     "* Off model, points 1-5, 14-15: Nu > 1 and X"},
    {"energy --mode 2 --current 1400 --set Xa=0.05 --format csv",
     "tolv: curve 1: * Вне модели, точки 1-5", "tolv: curve 1: * Off model, points 1-5"},
    {"energy --mode 2 --current 1400 --set Xa=0.05 --format json",
     "\"warnings\": [\n        \"* Вне модели", "\"warnings\": [\n        \"* Off model"},
};

TEST(CommandLineLanguage, EnglishWhereAskedRussianByteForByteElsewhere) {
    for (const LanguageRun& run : kRuns) {
        const std::string byDefault = outputWith("", run.args);
        ASSERT_NE(byDefault.find(run.russian), std::string::npos) << run.args << "\n" << byDefault;
        for (const char* russian :
             {"LANG=C", "LC_ALL=ru_RU.UTF-8", "LANG=de_DE.UTF-8", "LANG=en_US.UTF-8 TOLV_LANG=ru"})
            EXPECT_EQ(outputWith(russian, run.args), byDefault) << russian << " " << run.args;
        for (const char* english : {"TOLV_LANG=en", "LANG=en_GB.UTF-8", "LC_MESSAGES=en_US.UTF-8",
                                    "LC_ALL=en_ZA.UTF-8 LANG=ru_RU.UTF-8"}) {
            const std::string out = outputWith(english, run.args);
            EXPECT_NE(out.find(run.english), std::string::npos)
                << english << " " << run.args << "\n"
                << out;
            EXPECT_FALSE(hasCyrillic(out)) << english << " " << run.args << "\n" << out;
        }
    }
}

// The PDF report of a run with points outside the model: its title, headings, given
// values, tables and notes, read back as text, all in the run's language.
TEST(CommandLineLanguage, TheReportSpeaksTheRunsLanguage) {
    TOLV_REQUIRE_TOOLS("pdftotext");
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tolv_language_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const struct {
        const char* environment;
        const char* says;
        bool english;
    } cases[] = {
        {"", "* Вне модели, точки 1-5, 14-15: Nu > 1 и X > cos F", false},
        {"TOLV_LANG=en", "* Off model, points 1-5, 14-15: Nu > 1 and X > cos F: angle G", true},
        {"LANG=en_US.UTF-8", "Given load current, A: 1400", true},
    };
    for (const auto& c : cases) {
        const std::string report = (folder / "r.pdf").string();
        std::filesystem::remove(report);
        const std::string out =
            outputWith(c.environment,
                       "energy --mode 2 --current 1400 --set Xa=0.05 --report '" + report + "'");
        ASSERT_TRUE(std::filesystem::exists(report)) << c.environment << "\n" << out;
        const std::string text = commandOutput("pdftotext -enc UTF-8 '" + report + "' - 2>&1");
        EXPECT_NE(text.find(c.says), std::string::npos) << c.environment << "\n" << text;
        EXPECT_EQ(hasCyrillic(text), !c.english) << c.environment << "\n" << text;
    }
    std::filesystem::remove_all(folder);
}

} // namespace
