#include "cli/batch_request.h"

#include <nlohmann/json.hpp>

#include "cli/command.h"

namespace tolv::cli {

namespace {

using Json = nlohmann::ordered_json; // the fields in the order of the line

CommandError usage(std::string message) {
    return CommandError{kExitUsage, std::move(message)};
}

// A text field, or a number given in its place (as its JSON text).
bool textOf(const Json& value, std::string& text) {
    if (value.is_string()) {
        text = value.get<std::string>();
        return true;
    }
    if (value.is_number()) {
        text = value.dump();
        return true;
    }
    return false;
}

} // namespace

std::variant<std::vector<std::string>, CommandError> requestWords(std::string_view line) {
    Json request = Json::parse(line.begin(), line.end(), nullptr, false);
    if (request.is_discarded()) return usage("the line is not JSON");
    if (!request.is_object()) return usage("the line is not a JSON object");

    const auto run = request.find("run");
    if (run == request.end() || !run->is_string())
        return usage("\"run\": expected one of out, energy, regul, factors");
    const std::string command = run->get<std::string>();
    if (command != "out" && command != "energy" && command != "regul" && command != "factors")
        return usage("\"run\": " + command + " is not one of out, energy, regul, factors");

    std::vector<std::string> words{command};
    for (const auto& [name, value] : request.items()) {
        std::string text;
        if (name == "run") continue;
        if (name == "set") {
            if (!value.is_object()) return usage("\"set\": expected an object of name -> value");
            for (const auto& [symbol, assigned] : value.items()) {
                if (!textOf(assigned, text))
                    return usage("\"set\": the value of " + symbol + " is not a text");
                words.push_back("--set=" + symbol + "=" + text);
            }
        } else if (name == "values") {
            if (!value.is_array()) return usage("\"values\": expected an array of texts");
            if (value.empty()) continue; // the values the run offers
            std::string joined;
            for (const Json& item : value) {
                if (!textOf(item, text)) return usage("\"values\": every value is a text");
                joined += (joined.empty() ? "" : ",") + text;
            }
            words.push_back("--values=" + joined);
        } else if (name == "two_set") {
            if (!value.is_boolean()) return usage("\"two_set\": expected true or false");
            if (value.get<bool>()) words.push_back("--two-set");
        } else if (name == "mode" || name == "circuit" || name == "shape" || name == "data" ||
                   name == "given" || name == "points" || name == "current" || name == "against") {
            if (!textOf(value, text)) return usage("\"" + name + "\": expected a text or number");
            words.push_back("--" + name + "=" + text);
        } else {
            return usage("\"" + name + "\": not a field of a request");
        }
    }
    words.push_back("--format=json");
    return words;
}

} // namespace tolv::cli
