/*
 * Keeps texts in one function-local map keyed by id, filled by RegisterResText and emptied by
 * ClearResTexts.
 */
#include "util/restext.h"

#include <map>

namespace qs {

namespace {

constexpr std::size_t kMaxResText = 255;

std::map<unsigned, std::string>& Table() {
    static std::map<unsigned, std::string> table;
    return table;
}

} // namespace

void RegisterResText(unsigned id, std::string_view text) {
    Table()[id] = std::string(text);
}

void ClearResTexts() {
    Table().clear();
}

std::string LoadResText(unsigned id) {
    const auto& table = Table();
    const auto found = table.find(id);
    if (found == table.end()) {
        return {};
    }
    // A 300-character entry comes back as its first 255; shorter ones come back whole.
    return found->second.substr(0, kMaxResText);
}

} // namespace qs
