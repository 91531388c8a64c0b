#include "project/key_set.h"

#include "util/text.h"

namespace qs {

KeySet::KeySet(std::size_t expected) {
    std::size_t size = 16;
    while (size < 2 * expected) {
        size *= 2;
    }
    slots_.resize(size);
}

bool KeySet::Insert(std::string_view key) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = Hash(key) & mask;; at = (at + 1) & mask) {
        if (slots_[at].data() == nullptr) {
            slots_[at] = key;
            return true;
        }
        if (EqualsIgnoreCase(slots_[at], key)) {
            return false;
        }
    }
}

std::size_t KeySet::Hash(std::string_view key) {
    std::size_t hash = 14695981039346656037ULL;
    for (const char c : key) {
        hash = (hash ^ static_cast<unsigned char>(FoldCase(c))) * 1099511628211ULL;
    }
    return hash ^ (hash >> 29);
}

} // namespace qs
