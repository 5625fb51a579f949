#pragma once
// JSON written straight into a string as it is produced, without building a tree:
// indented by two spaces or compact on one line. The text is the same, byte for
// byte, as that of the JSON library's own printer: numbers in its shortest form
// that reads back exactly ("220.0", "0.0046", "1e-05"), a value that is not
// finite as null, strings escaped as it escapes them.
#include <cstdint>
#include <string>
#include <string_view>

namespace tolv::cli {

class JsonWriter {
public:
    enum class Layout { indented, compact };
    JsonWriter(std::string& out, Layout layout)
        : out_(out), indented_(layout == Layout::indented) {}

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    // The name of the next member of the open object.
    void key(std::string_view name);

    void number(double value);
    void integer(long long value);
    void string(std::string_view utf8);
    // A code page 866 text, written as UTF-8.
    void cp866String(std::string_view cp866);
    void null();

    // Shortcuts for a member: key, then value.
    void member(std::string_view name, double value) {
        key(name);
        number(value);
    }
    void memberInteger(std::string_view name, long long value) {
        key(name);
        integer(value);
    }
    void memberString(std::string_view name, std::string_view value) {
        key(name);
        string(value);
    }

private:
    void beforeValue();
    void open(char bracket);
    void close(char bracket);
    void newLine();
    void escapeFrom(std::size_t start);

    static constexpr int kMaxDepth = 16;
    std::string& out_;
    bool indented_;
    int depth_ = 0;
    bool empty_[kMaxDepth] = {}; // no member written yet, per open level
    bool afterKey_ = false;
};

} // namespace tolv::cli
