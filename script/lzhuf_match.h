// The encoder's match finder: one binary search tree of window positions per first byte,
// ordered by the up to 32 bytes that follow each position.
//
// Invariants:
// - A position is in at most one tree; dad[p] is its parent (a position, or the root slot
//   kWindow + 1 + first byte), or kNil when p is in no tree.
// - Left subtrees hold keys that are smaller, right subtrees keys that are greater or equal
//   over the first 32 bytes; no two positions in a tree have equal 32-byte keys (a full match
//   takes the older position's place).
// - The window bytes at p .. p + 32 do not change while p is in a tree (they are replaced only
//   after p has left), so each link also caches bytes 1..4 of the child's key.
#pragma once

#include "script/lzhuf_bytes.h"
#include "script/lzhuf_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace qs::lzhuf {

class MatchFinder {
public:
    explicit MatchFinder(const Window& window) : window_(window.data()) {}

    // Empties every tree.
    void Clear();
    // Hangs position r into its tree. With kFindMatch it leaves the longest (then nearest)
    // match of three or more bytes in MatchLength()/MatchPosition(); without, only the tree
    // changes, which is all that the positions inside a coded match need. A full 32-byte match
    // takes the old node's place either way.
    template <bool kFindMatch>
    void Insert(int r);
    // Takes position p out of its tree, if it is in one.
    void Delete(int p);

    // 0 when no match of three or more bytes was found.
    int MatchLength() const { return matchLength_; }
    // Distance back from r, minus one: 0..4094. Only meaningful with a length.
    int MatchPosition() const { return matchPosition_; }

private:
    static constexpr int kNil = kWindow;                 // empty mark
    static constexpr int kTreeSlots = kWindow + 1 + 256; // positions, the empty mark and 256 roots

    // Both children side by side, so that a descent picks one without a branch, and beside them
    // the first four bytes after each child's first: most steps of a descent are decided by
    // those, read in the same load as the link that leads there. A link holds the child's byte
    // offset in the node array rather than its position, so that the next load needs no
    // multiplication on the chain of dependent loads a descent is.
    struct TreeNode {
        std::array<std::uint16_t, 2> child;     // 0 left (smaller), 1 right; byte offsets
        std::array<std::uint32_t, 2> childHead; // bytes c + 1 .. c + 4 of each child c
    };
    static constexpr unsigned Offset(int position) {
        return static_cast<unsigned>(position) * sizeof(TreeNode);
    }
    static constexpr int PositionAt(unsigned offset) {
        return static_cast<int>(offset / sizeof(TreeNode));
    }
    static constexpr unsigned kNilOffset = kNil * 12;
    static_assert(sizeof(TreeNode) == 12 && kTreeSlots * 12 <= 0x10000, "16-bit byte offsets");

    const TreeNode& NodeAt(unsigned offset) const;
    int Child(int owner, int side) const { return PositionAt(tree_[owner].child[side]); }
    void Link(int owner, int side, int child);
    void Unlink(int owner) {
        tree_[owner].child[0] = tree_[owner].child[1] = static_cast<std::uint16_t>(kNilOffset);
    }
    int Agreement(const std::uint8_t* key, const std::uint8_t* other, int& direction) const;
    void TakePlace(int r, int p);
    int DetachRightmost(int left);

    const std::uint8_t* window_;
    std::array<TreeNode, kTreeSlots> tree_{};
    std::array<std::int16_t, kTreeSlots> dad_{};
    int matchPosition_ = 0;
    int matchLength_ = 0;
};

inline const MatchFinder::TreeNode& MatchFinder::NodeAt(unsigned offset) const {
    const auto* const bytes = reinterpret_cast<const std::uint8_t*>(tree_.data());
    return *reinterpret_cast<const TreeNode*>(bytes + offset);
}

inline void MatchFinder::Link(int owner, int side, int child) {
    tree_[owner].child[side] = static_cast<std::uint16_t>(Offset(child));
    // Read from the window, which is always in cache, rather than kept in a table of its own.
    tree_[owner].childHead[side] = LoadBigEndian32(window_ + child + 1);
}

// Bytes of agreement between two keys whose first five bytes agree, and the side to go on:
// right when the first differing byte of the key is greater, or when all 32 agree. Compares
// bytes 5..12, 13..20, 21..28, then 24..31 (of which 24..28 are known equal); big-endian words
// compare like their first differing byte.
inline int MatchFinder::Agreement(const std::uint8_t* key, const std::uint8_t* other,
                                  int& direction) const {
    int offset = 5;
    std::uint64_t x = LoadBigEndian64(key + offset);
    std::uint64_t y = LoadBigEndian64(other + offset);
    for (const int next : {13, 21, 24}) {
        if (x != y) {
            break;
        }
        offset = next;
        x = LoadBigEndian64(key + offset);
        y = LoadBigEndian64(other + offset);
    }
    if (x != y) {
        direction = x > y ? 1 : 0;
        return offset + std::countl_zero(x ^ y) / 8;
    }
    direction = 1;
    return kLongest;
}

// r has the same 32 bytes as p: r takes p's place in the tree and p leaves it.
inline void MatchFinder::TakePlace(int r, int p) {
    const TreeNode& old = tree_[p];
    dad_[r] = dad_[p];
    tree_[r] = old;
    dad_[PositionAt(old.child[0])] = static_cast<std::int16_t>(r);
    dad_[PositionAt(old.child[1])] = static_cast<std::int16_t>(r);
    const int up = dad_[p];
    Link(up, Child(up, 1) == p ? 1 : 0, r);
    dad_[p] = kNil;
}

template <bool kFindMatch>
inline void MatchFinder::Insert(int r) {
    const std::uint8_t* key = window_ + r;
    const std::uint32_t head = LoadBigEndian32(key + 1);
    unsigned at = Offset(kWindow + 1 + key[0]); // the node the descent stands on
    int direction = 1;
    Unlink(r);
    // The best candidate as one number, length above nearness: (length << 12) | (p - r) mod
    // 4096, where the distance r - p is 1..4095, so the larger number is the longer match or,
    // at equal length, the nearer one (the smaller position code). A maximum, no branches.
    unsigned best = 0;
    for (;;) {
        const TreeNode& here = NodeAt(at);
        const unsigned next = here.child[direction];
        const std::uint32_t otherHead = here.childHead[direction];
        if (next == kNilOffset) {
            const int p = PositionAt(at);
            Link(p, direction, r);
            dad_[r] = static_cast<std::int16_t>(p);
            break;
        }
        at = next;
        int agreed; // bytes of agreement, the equal first byte included
        if (head != otherHead) {
            direction = head > otherHead ? 1 : 0;
            if constexpr (!kFindMatch) {
                continue; // at most four bytes agree: no full match, and the length is not wanted
            }
            agreed = 1 + std::countl_zero(head ^ otherHead) / 8;
        } else {
            agreed = Agreement(key, window_ + PositionAt(at), direction);
        }
        const int p = PositionAt(at);
        if constexpr (kFindMatch) {
            best = std::max(best, (static_cast<unsigned>(agreed) << 12) |
                                      (static_cast<unsigned>(p - r) & kWindowMask));
        }
        if (agreed >= kLongest) {
            TakePlace(r, p);
            break;
        }
    }
    if constexpr (kFindMatch) {
        // Shorter candidates do not count; their position is never used.
        const int found = static_cast<int>(best >> 12);
        matchLength_ = found > kThreshold ? found : 0;
        if (found > kThreshold) {
            matchPosition_ = static_cast<int>(kWindowMask - (best & kWindowMask));
        }
    }
}

// Takes the rightmost node out of the subtree at `left` (which has a right child) and gives
// it `left` as its left subtree; returns that node.
inline int MatchFinder::DetachRightmost(int left) {
    unsigned at = tree_[left].child[1];
    for (;;) {
        const unsigned further = NodeAt(at).child[1];
        if (further == kNilOffset) {
            break;
        }
        at = further;
    }
    const int q = PositionAt(at);
    const int below = Child(q, 0);
    Link(dad_[q], 1, below);
    dad_[below] = dad_[q];
    Link(q, 0, left);
    dad_[left] = static_cast<std::int16_t>(q);
    return q;
}

inline void MatchFinder::Delete(int p) {
    if (dad_[p] == kNil) {
        return;
    }
    const unsigned leftAt = tree_[p].child[0];
    const unsigned rightAt = tree_[p].child[1];
    int q; // the node that takes p's place
    if (rightAt == kNilOffset) {
        q = PositionAt(leftAt);
    } else if (leftAt == kNilOffset) {
        q = PositionAt(rightAt);
    } else {
        // Two children: the rightmost node of the left subtree takes p's place.
        const int left = PositionAt(leftAt);
        q = tree_[left].child[1] == kNilOffset ? left : DetachRightmost(left);
        const int right = PositionAt(rightAt);
        Link(q, 1, right);
        dad_[right] = static_cast<std::int16_t>(q);
    }
    dad_[q] = dad_[p];
    const int up = dad_[p];
    Link(up, tree_[up].child[1] == Offset(p) ? 1 : 0, q);
    dad_[p] = kNil;
}

} // namespace qs::lzhuf
