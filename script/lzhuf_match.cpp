// Emptying the match trees; insertion and deletion are in the header, for the encoder's loop.
#include "script/lzhuf_match.h"

#include <algorithm>

namespace qs::lzhuf {

void MatchFinder::Clear() {
    for (int i = kWindow + 1; i < kTreeSlots; ++i) {
        tree_[i].child[1] = static_cast<std::uint16_t>(kNilOffset);
    }
    std::fill(dad_.begin(), dad_.begin() + kWindow, static_cast<std::int16_t>(kNil));
}

} // namespace qs::lzhuf
