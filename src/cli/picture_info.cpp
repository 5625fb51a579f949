/*
 * Gathers what a drawn file records about its run, and hands the same five texts on as PNG text
 * chunks. The command line must have been remembered before this is called; otherwise the subject
 * falls back to the command's name.
 */
#include "cli/picture_info.h"

#include <ctime>

#include "cli/picture_metadata.h"

namespace tolv::cli {

namespace {

// Local time without a zone offset; the text has 19 characters, so the buffer holds it with its
// end mark.
std::string nowIso8601() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
    return buf;
}

} // namespace

draw::DocumentInfo pictureInfo(const CLI::App* command, const engine::State& state) {
    draw::DocumentInfo info;
    const std::string name = command ? "tolv " + command->get_name() : std::string("tolv");
    info.title = command ? name + ": " + command->get_description() : name;
    info.creator = std::string("tolv ") + TOLV_VERSION_STRING;
    info.subject = rememberedCommandLine().empty() ? name : rememberedCommandLine();
    info.keywords = parameterOptions(state);
    info.date = nowIso8601();
    return info;
}

std::vector<draw::PngText> pngTextsOf(const draw::DocumentInfo& info) {
    return {{"Title", info.title},
            {"Software", info.creator},
            {"Tolv run", info.subject},
            {"Tolv parameters", info.keywords},
            {"Creation Time", info.date}};
}

} // namespace tolv::cli
