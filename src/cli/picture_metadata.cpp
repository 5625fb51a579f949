#include "cli/picture_metadata.h"

#include <numeric>
#include <string_view>

#include "engine/parameter_set.h"
#include "text/utf8_text.h"

namespace tolv::cli {

namespace {

std::string& commandLine() {
    static std::string text;
    return text;
}

// An argument with bytes that are no UTF-8 (a file name in another encoding) or
// control characters, as $'...' with those bytes as \xHH: a text every picture and
// report format takes, which the shell still reads back to the very bytes.
std::string escapedQuoted(const std::string& arg) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "$'";
    std::string_view rest = arg;
    while (!rest.empty()) {
        const std::size_t n = text::utf8CharacterLength(rest);
        const std::string_view character = rest.substr(0, n == 0 ? 1 : n);
        rest.remove_prefix(character.size());
        if (character == "'" || character == "\\") {
            out += '\\';
            out += character;
        } else if (n == 0 || !text::isPrintableUtf8(character)) {
            for (unsigned char b : character) {
                out += "\\x";
                out += kHex[b >> 4];
                out += kHex[b & 15];
            }
        } else {
            out += character;
        }
    }
    return out + "'";
}

// An argument as a shell reads it back: quoted when it holds anything but plain
// characters.
std::string quoted(const std::string& arg) {
    if (!text::isPrintableUtf8(arg)) return escapedQuoted(arg);
    const bool plain =
        !arg.empty() && arg.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                              "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              "0123456789-_=.,/+:") == std::string::npos;
    if (plain) return arg;
    std::string out = "'";
    for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

void rememberCommandLine(const std::vector<std::string>& args) {
    std::string text;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) text += ' ';
        // The program by its name, not the folder it was started from.
        const std::string arg = i == 0 ? "tolv" : args[i];
        text += quoted(arg);
    }
    commandLine() = text;
}

const std::string& rememberedCommandLine() {
    return commandLine();
}

std::string parameterOptions(const engine::State& state) {
    std::string out =
        state.params.TypeCirCuit == engine::tcNul ? "--circuit zero" : "--circuit bridge";
    out += state.params.TypeBasicVoltage == engine::tvPila ? " --shape saw" : " --shape cos";
    for (int row : engine::kParameterRows) {
        std::string value = row < state.MyColl.count() ? state.MyColl.at(row).Value : "";
        // Value texts are stored as typed, with any blanks around them.
        const auto first = value.find_first_not_of(' ');
        const auto last = value.find_last_not_of(' ');
        value = first == std::string::npos ? "" : value.substr(first, last - first + 1);
        out += " --set " + quoted(std::string(engine::symbolOfRow(row)) + "=" + value);
    }
    return out;
}

PictureMetadata pictureMetadata(const engine::State& state, int width, int height) {
    PictureMetadata m;
    m.texts.push_back({"Software", std::string("tolv ") + TOLV_VERSION_STRING});
    if (!rememberedCommandLine().empty()) m.texts.push_back({"Tolv run", rememberedCommandLine()});
    m.texts.push_back({"Tolv parameters", parameterOptions(state)});
    if (width > 0 && height > 0) {
        // Shown at 4:3, a pixel is (4 / width) wide and (3 / height) tall.
        std::uint64_t w = 4ull * static_cast<std::uint64_t>(height);
        std::uint64_t h = 3ull * static_cast<std::uint64_t>(width);
        const std::uint64_t g = std::gcd(w, h);
        m.pixelWidth = static_cast<std::uint32_t>(w / g);
        m.pixelHeight = static_cast<std::uint32_t>(h / g);
    }
    return m;
}

} // namespace tolv::cli
