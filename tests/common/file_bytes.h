#pragma once
// Reading back what a test had the program write.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tolv::fixtures {

// The bytes of the file at `p`; empty when there is none.
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace tolv::fixtures
