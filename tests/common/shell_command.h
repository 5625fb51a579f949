#pragma once
// Running shell commands from the tests that drive a real terminal.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/required_tool.h"

namespace tolv::fixtures {

// What a shell command printed on its standard output.
inline std::string run(const std::string& cmd) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    if (!p) return out;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p.get())) out.append(buf.data(), n);
    return out;
}

inline bool haveTmux() {
    return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

} // namespace tolv::fixtures
