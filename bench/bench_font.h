#pragma once
// The font of the benchmarks' pictures.
#include <filesystem>
#include <system_error>

#include "draw/data_files.h"
#include "draw/font_registry.h"

namespace tolv::bench {

// The generated font lies beside the program or one folder up (the build folder).
inline int loadFont(draw::FontRegistry& fonts) {
    std::error_code ec;
    const auto dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (const auto& d : {dir, dir.parent_path()})
        if (auto file = draw::findFileIgnoringCase(d, "alem.chr"))
            return fonts.registerFile(*file).valueOr(draw::FontRegistry::kNoFont);
    return draw::FontRegistry::kNoFont;
}

} // namespace tolv::bench
