/*
 * Supplies option checks and the comma-separated --values option for the subcommands. A check
 * returns an empty string to accept a text and a message to refuse it. For --values the check sees
 * the whole text first, so the splitting callback runs only on lists without empty items.
 */
#include "cli/option_checks.h"

namespace tolv::cli {

CLI::Validator decimalWholeNumber() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            // One leading sign is skipped: +5 passes, while +-5 and a lone - are refused, since
            // the digits are then looked for from the sign itself.
            std::size_t digits = value.find_first_not_of("+-") == 1 ? 1 : 0;
            if (value.size() > digits &&
                value.find_first_not_of("0123456789", digits) == std::string::npos)
                return {};
            return "\"" + readableCut(value, 40) + "\" is not a whole decimal number";
        },
        "");
}

CLI::Validator nonEmptyFileName() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            return value.empty() ? "no file name given" : std::string();
        },
        "");
}

CLI::Option* addValueListOption(CLI::App& command, std::vector<std::string>& values,
                                const std::string& help) {
    CLI::Option* option = command.add_option_function<std::string>(
        "--values",
        [&values](const std::string& text) {
            // Starts afresh, so values from an earlier parse do not pile up. The caller's vector
            // is held by reference and must outlive the option.
            values.clear();
            std::size_t start = 0;
            for (;;) {
                const std::size_t comma = text.find(',', start);
                // For the last item comma is npos, and the oversized length makes substr stop at
                // the end of the text.
                values.push_back(text.substr(start, comma - start));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        },
        help);
    option->type_name("V1,V2,..");
    option->check(CLI::Validator(
        [](std::string& text) -> std::string {
            int item = 1;
            std::size_t start = 0;
            for (;;) {
                const std::size_t comma = text.find(',', start);
                // An item is empty when it ends where it starts: 1,,3 fails at item 2, and a
                // trailing comma fails too.
                if ((comma == std::string::npos ? text.size() : comma) == start)
                    return "item " + std::to_string(item) + " is empty";
                if (comma == std::string::npos) return {};
                start = comma + 1;
                ++item;
            }
        },
        ""));
    return option;
}

std::string readableCut(const std::string& text, std::size_t most) {
    if (text.size() <= most) return text;
    // With most = 40 the tail gets 10 bytes and the head 27, which with the three dots makes 40.
    // The limit has to be at least 3, or the unsigned subtraction wraps.
    const std::size_t tail = most / 4;
    std::size_t head = most - tail - 3;
    std::size_t tailStart = text.size() - tail;
    // Cut between characters, not inside a UTF-8 sequence.
    auto isContinuation = [&](std::size_t i) {
        return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    };
    while (head > 0 && isContinuation(head)) --head;
    while (tailStart < text.size() && isContinuation(tailStart)) ++tailStart;
    return text.substr(0, head) + "..." + text.substr(tailStart);
}

} // namespace tolv::cli
