#pragma once
// What a picture of a run says about itself, so that it can be recomputed when it is
// found later: the program and its version, the command line of the run, the
// parameter set as the options that rebuild it, and the shape of the screen's pixels.
// The same items serve every picture format the program writes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/state.h"

namespace tolv::cli {

struct PictureMetadata {
    // Keyword and UTF-8 text: "Software", "Tolv run", "Tolv parameters".
    std::vector<std::pair<std::string, std::string>> texts;
    // One pixel's width and height (any unit) of a picture of width x height pixels
    // shown at 4:3, reduced to lowest terms: 35 x 48 for 640 x 350.
    std::uint32_t pixelWidth = 0, pixelHeight = 0;
};

// The command line of this run of the program, as given; set once by the command-line
// entry and read by the picture writers (empty before).
void rememberCommandLine(const std::vector<std::string>& args);
const std::string& rememberedCommandLine();

// "--circuit zero|bridge --shape cos|saw --set U1=... ..." with each parameter's
// value text exactly as the parameter table holds it.
std::string parameterOptions(const engine::State& state);

PictureMetadata pictureMetadata(const engine::State& state, int width, int height);

} // namespace tolv::cli
