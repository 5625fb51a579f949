// Build-time generator of the driver file "egavga.bgi" (format in
// src/draw/file_format.h): graphics mode 1, 640 x 350 pixels, the 16 EGA colours.
// Usage: make_driver --out FILE
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "draw/file_format.h"
#include "draw/palette.h"

// Encodes the whole file in memory, writes it to a ".part" file beside the target and renames that
// into place, so a failed write leaves an earlier output as it was.
int main(int argc, char** argv) {
    std::string outPath;
    // Arguments go in pairs: a trailing --out without a value is not read, so outPath stays empty
    // and the usage text follows.
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--out") outPath = argv[i + 1];
    if (outPath.empty()) {
        std::cerr << "usage: make_driver --out FILE\n";
        return 2;
    }
    const auto bytes =
        tolv::draw::format::encodeDriverFile(1, 640, 350, tolv::draw::Palette::ega());
    const std::string temporary = outPath + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // A failed open or write also shows here; the destructor, which closes the file before the
        // rename, would report nothing.
        if (!out.flush()) {
            std::cerr << "make_driver: cannot write " << temporary << "\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), outPath.c_str()) != 0) {
        std::cerr << "make_driver: cannot write " << outPath << "\n";
        return 1;
    }
    return 0;
}
