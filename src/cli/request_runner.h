#pragma once
// A batch worker's own command parser, read again for every request: a request
// line in, the line the batch writes for it out.
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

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

    CLI::App app_;
    std::vector<Command> commands_;
};

} // namespace tolv::cli
