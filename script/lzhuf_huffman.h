// The adaptive Huffman tree shared by the encoder and the decoder: every coded symbol counts
// once, and the tree is kept a Huffman tree of those counts by swapping subtrees.
//
// Invariants between symbols:
// - freq[0..kRoot] is sorted ascending (sibling property); freq[kNodes] is a sentinel above
//   every count. An internal node's count is the sum of its two children's.
// - son[n] is the left child of node n (the right one is son[n] + 1), or kNodes + symbol for a
//   leaf. parent[] holds the parent of every node and, at kNodes + symbol, of every leaf.
// - runEnd[k] is the last node counting k, for every count k some node has (equal counts form
//   one run because counts are sorted).
// - The root's count reaches kFrequencyLimit at most; then the counts are halved and the tree
//   rebuilt, which bounds its depth below 24.
#pragma once

#include "script/lzhuf_format.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace qs::lzhuf {

class AdaptiveTree {
public:
    // Every symbol counts one: a balanced tree.
    void Start();

    // The symbol's code, right-aligned, and its length: read from its leaf up to the root.
    void Code(int symbol, std::uint32_t& code, int& length) const {
        std::uint32_t bits = 0;
        int n = 0;
        std::ptrdiff_t k = parent_[symbol + kNodes];
        do {
            bits |= static_cast<std::uint32_t>(k & 1) << n;
            ++n;
            k = parent_[k];
        } while (k != kRoot);
        code = bits;
        length = n;
    }

    // Counts one more of the symbol and restores the invariants.
    [[gnu::always_inline]] void Update(int symbol);

    // Children of every internal node (see above), for the decoder's walk from the root.
    const std::int32_t* Sons() const { return son_.data(); }

    // Where the first kTableBits bits of a code lead from the root: for every value of those
    // bits, the walk's state after them (the left child of the node reached, or kNodes + symbol
    // at a leaf) shifted left by 4, plus the bits used. Null while the top of the tree changes
    // too often for a table to pay; the decoder then walks bit by bit. The table is built again
    // only after kQuietSymbols symbols in a row left its nodes in place.
    //
    // Four bits: the top four levels change at about one symbol in 300, so the table is nearly
    // always there. At six or eight bits they change at one symbol in 20 or 7, and rebuilding
    // costs more than the walk saves (measured; see docs/PERFORMANCE.md).
    static constexpr int kTableBits = 4;
    const std::uint16_t* RootTable() {
        if (stale_ != 0) {
            stale_ = 0;
            quiet_ = 0;
            tableValid_ = false;
        }
        if (!tableValid_) {
            if (++quiet_ < kQuietSymbols) {
                return nullptr;
            }
            BuildRootTable();
        }
        return rootTable_.data();
    }

private:
    static constexpr int kQuietSymbols = 4;
    void BuildRootTable();
    void FillRootTable(std::ptrdiff_t at, int depth, unsigned prefix);
    void Rebuild();
    void FindRunEnds();
    void Swap(std::ptrdiff_t c, int l);

    static constexpr unsigned kSpareCount = kFrequencyLimit + 1;
    // One spare slot takes the writes meant for a leaf's non-existent second child, so that
    // relinking a moved subtree needs no branch on whether it is a leaf.
    static constexpr int kSpareParent = kNodes + kSymbols;

    std::array<std::uint32_t, kNodes + 1> freq_{};
    std::array<std::uint16_t, kFrequencyLimit + 2> runEnd_{}; // plus a spare at kSpareCount
    std::array<std::int32_t, kNodes + kSymbols + 1> parent_{};
    std::array<std::int32_t, kNodes> son_{};

    std::array<std::uint16_t, 1U << kTableBits> rootTable_{};
    // The nodes whose children the table reads: a swap that moves one of them makes the table
    // stale.
    std::array<std::uint8_t, kNodes> inTop_{};
    unsigned stale_ = 1;
    bool tableValid_ = false;
    int quiet_ = 0; // symbols since the top of the tree last changed
};

// Exchanges the subtrees at nodes c and l (c < l), counts excluded.
inline void AdaptiveTree::Swap(std::ptrdiff_t c, int l) {
    const int i = son_[c];
    parent_[i] = l;
    parent_[i < kNodes ? i + 1 : kSpareParent] = l;
    const int j = son_[l];
    son_[l] = i;
    parent_[j] = static_cast<std::int32_t>(c);
    parent_[j < kNodes ? j + 1 : kSpareParent] = static_cast<std::int32_t>(c);
    son_[c] = j;
}

inline void AdaptiveTree::Update(int symbol) {
    if (freq_[kRoot] == kFrequencyLimit) {
        Rebuild();
    }
    // Full-width node numbers: the walk up is a chain of loads, and widening each would
    // lengthen it.
    std::ptrdiff_t c = parent_[symbol + kNodes];
    do {
        const unsigned k = ++freq_[c];
        if (k > freq_[c + 1]) {
            // Counts were sorted and the next node's count is below k, so it equals the old
            // count k - 1: node c moves to the end of the run of k - 1, which is on record,
            // and the node there takes c's place.
            const int l = runEnd_[k - 1];
            freq_[c] = freq_[l];
            freq_[l] = k;
            Swap(c, l);
            stale_ |= static_cast<unsigned>(inTop_[c] | inTop_[l]);
            c = l;
        }
        // Node c now counts k and was the last one counting k - 1 (that run's end moves down by
        // one; an emptied run is never asked for). It ends the run of k unless the next node
        // counts k too.
        runEnd_[k - 1] = static_cast<std::uint16_t>(c - 1);
        runEnd_[freq_[c + 1] == k ? kSpareCount : k] = static_cast<std::uint16_t>(c);
        c = parent_[c];
    } while (c != 0);
}

} // namespace qs::lzhuf
