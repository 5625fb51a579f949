#pragma once
// A batch worker's own command parser, read again for every request: a request
// line in, the line the batch writes for it out.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/parser.h"

#include "cli/batch_sink.h"
#include "cli/command.h"

namespace tolv::cli {

class RequestRunner {
public:
    RequestRunner();

    // The output line of the request on input line `line` (without its line end).
    std::string run(long line, std::string_view text);

private:
    void runWords(const std::vector<std::string>& words, BatchSink& sink);
    // A new parser: CLI11 keeps the order of every option it ever parsed (clear()
    // leaves it), which would grow with each request without end.
    void buildParser();
    std::size_t parseOrderLength() const;

    std::unique_ptr<CLI::App> app_;
    std::vector<Command> commands_;
};

} // namespace tolv::cli
