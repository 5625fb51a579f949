#include "cli/batch_request.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "cli/command.h"
#include "cli/option_checks.h"

namespace tolv::cli {

namespace {

CommandError usage(std::string message) {
    return CommandError{kExitUsage, std::move(message)};
}

// Where each name stands in a list of named things, so that a line with many names
// is read in time proportional to its length: a short list is searched, a long one
// is looked up in a table built once it grows long.
class NamePlaces {
public:
    // The place of `name`, where `nameAt(i)` gives the name at place i of `count`;
    // `count` (a new place) when it is not there yet, which is then remembered.
    template <class NameAt>
    std::size_t placeOf(const std::string& name, std::size_t count, NameAt nameAt) {
        if (count < kSearched) {
            for (std::size_t i = 0; i < count; ++i)
                if (nameAt(i) == name) return i;
            return count;
        }
        if (table_.empty())
            for (std::size_t i = 0; i < count; ++i) table_.emplace(nameAt(i), i);
        return table_.try_emplace(name, count).first->second;
    }

private:
    static constexpr std::size_t kSearched = 16;
    std::unordered_map<std::string, std::size_t> table_;
};

// A value below the top object: a text, a number (as its JSON text), or another
// kind, which no field takes in place of a text.
struct Scalar {
    enum Kind { text, number, boolean, other } kind = other;
    std::string value;
    bool yes = false;
};

// A field of the request: a scalar, or an object or array of scalars.
struct Field {
    std::string name;
    enum Shape { scalar, object, array } shape = scalar;
    Scalar item;
    std::vector<std::pair<std::string, Scalar>> members; // object, in order
    std::vector<Scalar> items;                           // array
    NamePlaces memberPlaces;
};

// The request read as it is parsed, without a tree of it: the fields of the top
// object in the order of the line; a name given twice keeps its first place and
// its last value, as a parsed object does.
class RequestReader : public nlohmann::json_sax<nlohmann::json> {
public:
    RequestReader() { fields.reserve(16); } // more than a request has fields
    std::vector<Field> fields;
    bool isObject = false;

    bool null() override { return put(Scalar{}); }
    bool boolean(bool value) override { return put(Scalar{Scalar::boolean, {}, value}); }
    // An integer's JSON text is its decimal digits; a float's is the shortest text
    // that reads back, as the library writes it.
    bool number_integer(number_integer_t value) override {
        return put(Scalar{Scalar::number, std::to_string(value)});
    }
    bool number_unsigned(number_unsigned_t value) override {
        return put(Scalar{Scalar::number, std::to_string(value)});
    }
    bool number_float(number_float_t value, const string_t&) override {
        return put(Scalar{Scalar::number, nlohmann::json(value).dump()});
    }
    bool string(string_t& value) override { return put(Scalar{Scalar::text, std::move(value)}); }
    bool binary(binary_t&) override { return put(Scalar{}); }

    bool start_object(std::size_t) override { return open(Field::object); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Field::array); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override {
        if (!isObject) return true;
        if (depth_ == 1) {
            current_ = fieldPlaces_.placeOf(
                name, fields.size(), [&](std::size_t i) -> auto& { return fields[i].name; });
            if (current_ < fields.size()) {
                fields[current_] = Field{};
                fields[current_].name = std::move(name);
            } else {
                fields.emplace_back().name = std::move(name);
            }
        } else if (depth_ == 2) {
            memberName_ = std::move(name);
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    // A value at the depth it is in: the top is the request, 1 a field, 2 an item
    // or member of a field; deeper values only make their item another kind.
    bool put(Scalar value) {
        if (!isObject) return true; // the line is refused as a whole
        if (depth_ == 1) {
            fields[current_].item = std::move(value);
        } else if (depth_ == 2) {
            Field& f = fields[current_];
            if (f.shape == Field::array) {
                f.items.push_back(std::move(value));
            } else {
                const std::size_t place = f.memberPlaces.placeOf(
                    memberName_,
                    f.members.size(), [&](std::size_t i) -> auto& { return f.members[i].first; });
                if (place < f.members.size())
                    f.members[place].second = std::move(value);
                else
                    f.members.emplace_back(memberName_, std::move(value));
            }
        }
        return true;
    }
    bool open(Field::Shape shape) {
        if (depth_ == 0)
            isObject = shape == Field::object;
        else if (isObject && depth_ == 1)
            fields[current_].shape = shape;
        else if (depth_ == 2)
            put(Scalar{}); // an object or array where an item is: another kind
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    int depth_ = 0;
    std::size_t current_ = 0;
    NamePlaces fieldPlaces_;
    std::string memberName_;
};

// A text, or a number given in its place (as its JSON text); null for another kind.
const std::string* textOf(const Scalar& s) {
    return s.kind == Scalar::text || s.kind == Scalar::number ? &s.value : nullptr;
}
const std::string* textOf(const Field& field) {
    return field.shape == Field::scalar ? textOf(field.item) : nullptr;
}

// "--name=text", or "--name=key=text", built in one piece.
std::string optionWord(std::string_view name, std::string_view key, std::string_view text) {
    std::string word;
    word.reserve(name.size() + key.size() + text.size() + 4);
    word.append("--").append(name).append("=");
    if (!key.empty()) word.append(key).append("=");
    word.append(text);
    return word;
}

} // namespace

CommandResult<std::vector<std::string>> requestWords(std::string_view line) {
    RequestReader request;
    if (!nlohmann::json::sax_parse(line.begin(), line.end(), &request))
        return usage("the line is not JSON");
    if (!request.isObject) return usage("the line is not a JSON object");

    const auto run = std::find_if(request.fields.begin(), request.fields.end(),
                                  [](const Field& f) { return f.name == "run"; });
    if (run == request.fields.end() || run->shape != Field::scalar ||
        run->item.kind != Scalar::text)
        return usage("\"run\": expected one of out, energy, regul, factors");
    const std::string& command = run->item.value;
    if (command != "out" && command != "energy" && command != "regul" && command != "factors")
        return usage("\"run\": " + readableCut(command, 40) +
                     " is not one of out, energy, regul, factors");

    std::vector<std::string> words{command};
    words.reserve(request.fields.size() + 8);
    for (const Field& field : request.fields) {
        const std::string& name = field.name;
        if (name == "run") continue;
        if (name == "set") {
            if (field.shape != Field::object)
                return usage("\"set\": expected an object of name -> value");
            for (const auto& [symbol, assigned] : field.members) {
                const std::string* text = textOf(assigned);
                if (!text)
                    return usage("\"set\": the value of " + readableCut(symbol, 40) +
                                 " is not a text");
                words.push_back(optionWord("set", symbol, *text));
            }
        } else if (name == "values") {
            if (field.shape != Field::array) return usage("\"values\": expected an array of texts");
            if (field.items.empty()) continue; // the values the run offers
            std::string joined;
            for (const Scalar& item : field.items) {
                const std::string* text = textOf(item);
                if (!text) return usage("\"values\": every value is a text");
                if (!joined.empty()) joined += ',';
                joined += *text;
            }
            words.push_back(optionWord("values", {}, joined));
        } else if (name == "fields") {
            // ["points","curves"] or "points,curves": the members the answer keeps.
            std::string joined;
            if (field.shape == Field::array) {
                for (const Scalar& item : field.items) {
                    if (item.kind != Scalar::text) return usage("\"fields\": every item is a text");
                    if (!joined.empty()) joined += ',';
                    joined += item.value;
                }
            } else if (field.shape == Field::scalar && field.item.kind == Scalar::text) {
                joined = field.item.value;
            } else {
                return usage("\"fields\": expected an array of texts");
            }
            words.push_back(optionWord("fields", {}, joined));
        } else if (name == "two_set") {
            if (field.shape != Field::scalar || field.item.kind != Scalar::boolean)
                return usage("\"two_set\": expected true or false");
            if (field.item.yes) words.push_back("--two-set");
        } else if (name == "mode" || name == "circuit" || name == "shape" || name == "data" ||
                   name == "given" || name == "points" || name == "current" || name == "against") {
            const std::string* text = textOf(field);
            if (!text) return usage("\"" + name + "\": expected a text or number");
            words.push_back(optionWord(name, {}, *text));
        } else {
            return usage("\"" + readableCut(name, 40) + "\": not a field of a request");
        }
    }
    words.push_back("--format=json");
    return words;
}

} // namespace tolv::cli
