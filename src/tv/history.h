#pragma once
// Lists of earlier entries, shared by number: every input line with the same history
// number offers the same list. Newest first, no duplicates, at most 20 entries.
#include <string>
#include <vector>

namespace tolv::tv {

class History {
public:
    static void add(int id, const std::string& entry);
    static const std::vector<std::string>& entries(int id);
    static void clear();

    static constexpr std::size_t kMaxEntries = 20;
};

} // namespace tolv::tv
