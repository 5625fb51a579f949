#include "cli/picture_info.h"

#include <ctime>

#include "engine/parameter_set.h"
#include "text/cp866.h"

namespace tolv::cli {

namespace {

std::string quotedWord(const std::string& word) {
    if (!word.empty() && word.find_first_of(" \t\n'\"\\$`*?;&|<>()") == std::string::npos)
        return word;
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string nowIso8601() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
    return buf;
}

} // namespace

std::string commandLineOf(const CLI::App& command) {
    std::string line = "tolv " + command.get_name();
    for (const CLI::Option* option : command.get_options()) {
        if (option->count() == 0 || option->get_name().rfind("--", 0) != 0) continue;
        const std::string name = option->get_name();
        if (name == "--help") continue;
        if (option->get_expected_max() == 0) { // a flag
            line += " " + name;
            continue;
        }
        std::vector<std::string> words;
        if (option->get_delimiter() != '\0') {
            std::string joined;
            for (const std::string& r : option->results())
                joined += (joined.empty() ? "" : std::string(1, option->get_delimiter())) + r;
            words.push_back(joined);
        } else {
            words = option->results();
        }
        for (const std::string& w : words)
            line += !w.empty() && w[0] == '-' ? " " + quotedWord(name + "=" + w)
                                              : " " + name + " " + quotedWord(w);
    }
    return line;
}

std::string parameterSetText(const engine::State& state) {
    const auto& p = state.params;
    std::string text = std::string("circuit=") +
                       (p.TypeCirCuit == engine::tcNul ? "zero" : "bridge") +
                       " shape=" + (p.TypeBasicVoltage == engine::tvPila ? "saw" : "cos");
    for (int row : engine::kParameterRows) {
        if (row >= state.MyColl.count()) continue;
        text += " " + std::string(engine::symbolOfRow(row)) + "=" +
                text::cp866ToUtf8(trimmed(state.MyColl.at(row).Value));
    }
    return text;
}

bgi::DocumentInfo pictureInfo(const CLI::App* command, const engine::State& state) {
    bgi::DocumentInfo info;
    info.title =
        command ? "tolv " + command->get_name() + ": " + command->get_description() : "tolv";
    info.subject = command ? commandLineOf(*command) : "tolv";
    info.keywords = parameterSetText(state);
    info.creator = std::string("tolv ") + TOLV_VERSION_STRING;
    info.date = nowIso8601();
    return info;
}

std::vector<bgi::PngText> pngTextsOf(const bgi::DocumentInfo& info) {
    return {{"Title", info.title},
            {"Software", info.creator},
            {"Description", info.subject},
            {"Comment", info.keywords},
            {"Creation Time", info.date}};
}

} // namespace tolv::cli
