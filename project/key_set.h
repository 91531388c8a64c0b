// A set of script keys compared as the loader compares them (ASCII letters folded), for the
// check that names a FILES key used twice. The table holds only numbers the caller gives each
// key (4 bytes a slot, sized for the whole section); the caller says which text a number
// stands for, so a key costs no allocation or copy of its own.
#pragma once

#include "util/text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qs {

class KeySet {
public:
    // Room for `expected` keys without growing.
    explicit KeySet(std::size_t expected);
    // False when an equal key was there already. `keyOf(id)` must give the text of every id
    // inserted so far; ids are below 2^32 - 1.
    template <class KeyOf>
    bool Insert(std::string_view key, std::uint32_t id, const KeyOf& keyOf) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = Hash(key) & mask;; at = (at + 1) & mask) {
            if (slots_[at] == 0) {
                slots_[at] = id + 1;
                return true;
            }
            if (EqualsIgnoreCase(keyOf(slots_[at] - 1), key)) {
                return false;
            }
        }
    }

private:
    static std::size_t Hash(std::string_view key);
    std::vector<std::uint32_t> slots_; // id + 1; 0: free
};

} // namespace qs
