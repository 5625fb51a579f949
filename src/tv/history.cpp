/*
 * Keeps the lists in one map for the whole process, created on first use.
 */
#include "tv/history.h"

#include <algorithm>
#include <map>

namespace tolv::tv {

namespace {
std::map<int, std::vector<std::string>>& store() {
    static std::map<int, std::vector<std::string>> s;
    return s;
}
} // namespace

void History::add(int id, const std::string& entry) {
    if (entry.empty()) return;
    auto& list = store()[id];
    // Removing an equal entry first turns a repeat into a move: adding C to A, B, C gives C, A, B.
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
    list.insert(list.begin(), entry);
    if (list.size() > kMaxEntries) list.resize(kMaxEntries);
}

const std::vector<std::string>& History::entries(int id) {
    return store()[id];
}

void History::clear() {
    store().clear();
}

} // namespace tolv::tv
