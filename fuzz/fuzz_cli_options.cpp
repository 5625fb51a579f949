// Random words as a command line: the parser and the checks never crash and
// always end with one of the documented exit codes. Commands that write files
// or read them are left out.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli.h"

// The commands' own output is thrown away. Their messages go to standard error,
// which scripts/fuzz.sh closes for this target (-close_fd_mask=2): the fuzzer then
// writes its own reports, and the sanitizers theirs, to a copy it keeps.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"tolv"};
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0 || data[i] == '\n') {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    words.push_back(word);
    for (const std::string& w : words)
        if (w.find("save") != std::string::npos || w.find("data") != std::string::npos ||
            w.find("plot") != std::string::npos || w.find("help") != std::string::npos ||
            w.find("version") != std::string::npos || (w.find("--") == 0 && w.size() <= 3))
            return 0;
    if (words.size() > 1 && words[1].empty()) return 0; // no arguments starts the program
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int code = tolv::cli::runCommandLine(static_cast<int>(words.size()), argv.data());
    if (code < 0 || code > 3) std::abort();
    return 0;
}
