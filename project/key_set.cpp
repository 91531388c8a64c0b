/*
 * Sizes KeySet's table and gives the case-folded hash its Insert probes from.
 */
#include "project/key_set.h"

#include "util/text.h"

namespace qs {

KeySet::KeySet(std::size_t expected) {
    std::size_t size = 16;
    // A power of two, so Insert can mask; expected 20 gives 64.
    while (size < 2 * expected) {
        size *= 2;
    }
    slots_.resize(size);
}

std::size_t KeySet::Hash(std::string_view key) {
    std::size_t hash = 14695981039346656037ULL;
    for (const char c : key) {
        hash = (hash ^ static_cast<unsigned char>(FoldCase(c))) * 1099511628211ULL;
    }
    // Insert keeps only low bits, so high bits are folded down.
    return hash ^ (hash >> 29);
}

} // namespace qs
