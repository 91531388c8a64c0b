// A set of script keys compared as the loader compares them (ASCII letters folded), for the
// check that names a FILES key used twice: views of the project's own entries, which do not
// move, in an open-addressed table sized for the whole section, so a key costs no allocation
// of its own.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace qs {

class KeySet {
public:
    // Room for `expected` keys without growing.
    explicit KeySet(std::size_t expected);
    // False when an equal key was there already. The key's text must outlive the set.
    bool Insert(std::string_view key);

private:
    static std::size_t Hash(std::string_view key);
    std::vector<std::string_view> slots_; // data() null: free
};

} // namespace qs
