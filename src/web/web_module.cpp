// The calculator as a WebAssembly module for the page in web/: the functions the
// page calls, each taking and giving UTF-8 text. They run the very code of the
// command line: a batch request gives the line `tolv batch` writes for it, and a
// command's words give what the command prints, its messages and its exit code.
// Files (a data file dropped on the page, a written SVG or data file) live in the
// module's own memory file system, which the page reads and writes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "cli/batch_request.h"
#include "cli/cli.h"
#include "cli/request_runner.h"
#include "engine/data_file.h"
#include "engine/param_table.h"
#include "engine/parameter_set.h"
#include "text/catalogue.h"
#include "text/cp866.h"
#include "text/language.h"

namespace {

using nlohmann::json;

// The text a function gives back stays valid until the next call.
const char* given(std::string text) {
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

std::string dumped(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The graphics layer finds its font and driver files beside the running program, as
// the system names it; the module's files lie in /tolv, embedded at build time.
void placeProgram() {
    static const bool placed = [] {
        std::error_code ec;
        std::filesystem::create_directories("/proc/self", ec);
        std::filesystem::remove("/proc/self/exe", ec);
        return ::symlink("/tolv/tolv", "/proc/self/exe") == 0;
    }();
    static_cast<void>(placed);
}

tolv::cli::RequestRunner& runner() {
    static tolv::cli::RequestRunner r;
    return r;
}

// Standard output and error, C and C++ streams alike, gathered in files of the
// module while it lives.
class CapturedOutput {
public:
    CapturedOutput() {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        ok_ = std::freopen(kOut, "w", stdout) != nullptr &&
              std::freopen(kErr, "w", stderr) != nullptr;
    }
    ~CapturedOutput() { finish(); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;
    // Ends the capture; the texts stay readable.
    void finish() {
        if (done_) return;
        done_ = true;
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        out_ = contentOf(kOut);
        err_ = contentOf(kErr);
        std::freopen("/dev/stdout", "w", stdout);
        std::freopen("/dev/stderr", "w", stderr);
    }
    bool ok() const { return ok_; }
    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

private:
    static constexpr const char* kOut = "/tmp/.tolv-stdout";
    static constexpr const char* kErr = "/tmp/.tolv-stderr";
    static std::string contentOf(const char* path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool ok_ = false, done_ = false;
    std::string out_, err_;
};

} // namespace

extern "C" {

// The answer line of a batch request on input line `line`, exactly as `tolv batch`.
__attribute__((used)) const char* tolv_batch_line(int line, const char* request) {
    placeProgram();
    return given(runner().run(line, request));
}

// The command-line words of a batch request: {"words":[...]} (the last is
// "--format=json"), or {"error":TEXT,"exit":2} when the request is refused.
__attribute__((used)) const char* tolv_request_words(const char* request) {
    auto words = tolv::cli::requestWords(request);
    if (!words)
        return given(dumped({{"error", words.error().message}, {"exit", words.error().exitCode}}));
    return given(dumped({{"words", *words}}));
}

// Runs the command whose words (after the program's name) are the JSON array
// `words`: {"exit":CODE,"out":STANDARD OUTPUT,"err":STANDARD ERROR}.
__attribute__((used)) const char* tolv_command(const char* words) {
    placeProgram();
    const json list = json::parse(words, nullptr, false);
    if (!list.is_array())
        return given(dumped({{"exit", 2}, {"out", ""}, {"err", "not a list of words"}}));
    std::vector<std::string> args{"tolv"};
    for (const json& word : list)
        if (word.is_string()) args.push_back(word.get<std::string>());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    CapturedOutput captured;
    if (!captured.ok())
        return given(dumped({{"exit", 1}, {"out", ""}, {"err", "the output cannot be gathered"}}));
    const int code = tolv::cli::runCommandLine(static_cast<int>(args.size()), argv.data());
    captured.finish();
    return given(dumped({{"exit", code}, {"out", captured.out()}, {"err", captured.err()}}));
}

// The rows of the parameter table as the parameter screen shows them, with the
// symbol each parameter row sets and its accepted range:
// [{"name":..,"abbrev":..,"unit":..,"value":..,"kind":"parameter"|"group"|"blank",
//   "symbol":..,"min":..,"max":..}, ...]
__attribute__((used)) const char* tolv_parameters() {
    using namespace tolv;
    engine::TMyColl table;
    engine::FillParamsStr(table);
    json rows = json::array();
    for (int i = 0; i < table.count(); ++i) {
        const engine::TParamStr& r = table.at(i);
        json row = {{"name", text::cp866ToUtf8(r.Name)},
                    {"abbrev", text::cp866ToUtf8(r.Abbrev)},
                    {"unit", text::cp866ToUtf8(r.Dimension)},
                    {"value", text::cp866ToUtf8(r.Value)}};
        row["kind"] = r.Flag == engine::kParameterRowFlag ? "parameter"
                      : r.Flag == engine::kGroupRowFlag   ? "group"
                                                          : "blank";
        if (const auto range = engine::rangeOfRow(i)) {
            row["symbol"] = std::string(engine::symbolOfRow(i));
            row["min"] = range->MinVal;
            row["max"] = range->MaxVal;
        }
        rows.push_back(std::move(row));
    }
    return given(dumped(rows));
}

// A data file of the module's files as the form of a request takes it:
// {"circuit":..,"shape":..,"set":{SYMBOL: VALUE TEXT without its padding, ...}}, or
// {"error":TEXT,"exit":CODE} with the command line's refusal of the file.
__attribute__((used)) const char* tolv_data_file(const char* path) {
    using namespace tolv;
    const json check = json::parse(
        tolv_command(dumped({"factors", std::string("--data=") + path, "--format=json"}).c_str()));
    if (check["exit"] != 0) {
        std::string why = check["err"].get<std::string>();
        while (!why.empty() && why.back() == '\n') why.pop_back();
        return given(dumped({{"error", why}, {"exit", check["exit"]}}));
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto content = engine::parseDataFile(bytes);
    if (!content)
        return given(dumped({{"error", "the data file changed while it was read"}, {"exit", 1}}));
    json set = json::object();
    for (const int row : engine::kParameterRows) {
        std::string value = text::cp866ToUtf8(content->values[static_cast<std::size_t>(row)]);
        const auto first = value.find_first_not_of(' '), last = value.find_last_not_of(' ');
        value = first == std::string::npos ? "" : value.substr(first, last - first + 1);
        set[std::string(engine::symbolOfRow(row))] = value;
    }
    return given(dumped({{"circuit", content->TypeCirCuit == engine::tcNul ? "zero" : "bridge"},
                         {"shape", content->TypeBasicVoltage == engine::tvPila ? "saw" : "cos"},
                         {"set", set}}));
}

// Sets an environment variable of the module. The language of the texts is chosen
// again from the variables, as the program chooses it when it starts: the page sets
// TOLV_LANG when its own language changes.
__attribute__((used)) int tolv_setenv(const char* name, const char* value) {
    const int set = ::setenv(name, value, 1);
    tolv::text::setLanguage(tolv::text::languageOfEnvironment());
    return set;
}

} // extern "C"
