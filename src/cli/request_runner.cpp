/*
 * Runs one batch request at a time: the line is split into words, parsed like a command line and
 * run, and the result or error is collected in a sink. The parser is reused between requests, so
 * its state is cleared before each.
 */
#include "cli/request_runner.h"

#include "cli/batch_request.h"
#include "cli/json_writer.h"

namespace tolv::cli {

namespace {

std::string errorLine(long line, const CommandError& error) {
    std::string text;
    JsonWriter w(text, JsonWriter::Layout::compact);
    w.beginObject();
    w.memberInteger("line", line);
    w.memberString("error", error.message);
    w.memberInteger("exit", error.exitCode);
    w.endObject();
    return text;
}

} // namespace

// Parsed options a parser may remember before it is built anew: a few hundred
// requests' worth, a few kilobytes.
constexpr std::size_t kLongestParseOrder = 4096;

RequestRunner::RequestRunner() {
    buildParser();
}

// The commands refer to subcommands of the old parser, so they are dropped before it is replaced.
void RequestRunner::buildParser() {
    commands_.clear();
    app_ = std::make_unique<CLI::App>();
    commands_ = addRunCommands(*app_);
    app_->require_subcommand(1);
}

// Subcommands keep their own parse order, so theirs is added to the parser's.
std::size_t RequestRunner::parseOrderLength() const {
    std::size_t length = app_->parse_order().size();
    for (const Command& c : commands_) length += c.app->parse_order().size();
    return length;
}

std::string RequestRunner::run(long line, std::string_view text) {
    BatchSink sink;
    sink.line = line;
    auto words = requestWords(text);
    if (!words)
        sink.error = words.error();
    else
        runWords(*words, sink);
    // An error wins over any JSON already collected.
    if (sink.error) return errorLine(line, *sink.error);
    return std::move(sink.json);
}

void RequestRunner::runWords(const std::vector<std::string>& words, BatchSink& sink) {
    if (parseOrderLength() > kLongestParseOrder) buildParser();
    for (Command& c : commands_) c.reset();
    app_->clear();
    std::vector<const char*> pointers{"tolv"};
    pointers.reserve(words.size() + 1);
    for (const std::string& word : words) pointers.push_back(word.c_str());
    // Set before parsing, so that a parse failure also reaches this request's sink.
    ActiveBatchSink active(sink);
    try {
        app_->parse(static_cast<int>(pointers.size()), pointers.data());
    } catch (const CLI::ParseError& e) {
        reportFailure({kExitUsage, e.what()}); // into the sink, as the command reports it
        return;
    }
    for (const Command& c : commands_) {
        if (!c.app->parsed()) continue;
        const int code = exitCodeOf(c.run());
        // A failing run that left neither an error nor JSON still gets an error line with its exit
        // code.
        if (code != kExitDone && !sink.error && sink.json.empty())
            sink.error = CommandError{code, "the run failed"};
        return;
    }
}

} // namespace tolv::cli
