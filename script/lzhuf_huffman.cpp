// Starting and rebuilding the adaptive Huffman tree; the per-symbol update is in the header.
#include "script/lzhuf_huffman.h"

#include <algorithm>

namespace qs::lzhuf {

void AdaptiveTree::Start() {
    for (int i = 0; i < kSymbols; ++i) {
        freq_[i] = 1;
        son_[i] = i + kNodes;
        parent_[i + kNodes] = i;
    }
    for (int i = 0, j = kSymbols; j <= kRoot; i += 2, ++j) {
        freq_[j] = freq_[i] + freq_[i + 1];
        son_[j] = i;
        parent_[i] = parent_[i + 1] = j;
    }
    freq_[kNodes] = 0xFFFF;
    parent_[kRoot] = 0;
    FindRunEnds();
    stale_ = 1;
}

// In node order the last node of a count wins.
void AdaptiveTree::FindRunEnds() {
    for (int i = 0; i < kNodes; ++i) {
        runEnd_[freq_[i]] = static_cast<std::uint16_t>(i);
    }
}

// Halves every leaf's count (rounding up, so none reaches zero) and builds the tree again from
// the leaves in node order; a new internal node goes behind the nodes of equal count, so equal
// counts keep older nodes first.
void AdaptiveTree::Rebuild() {
    int j = 0;
    for (int i = 0; i < kNodes; ++i) {
        if (son_[i] >= kNodes) {
            freq_[j] = (freq_[i] + 1) / 2;
            son_[j] = son_[i];
            ++j;
        }
    }
    for (int i = 0, n = kSymbols; n < kNodes; i += 2, ++n) {
        const unsigned sum = freq_[i] + freq_[i + 1];
        int k = n - 1;
        while (sum < freq_[k]) {
            --k;
        }
        ++k;
        for (int m = n; m > k; --m) {
            freq_[m] = freq_[m - 1];
            son_[m] = son_[m - 1];
        }
        freq_[k] = sum;
        son_[k] = i;
    }
    for (int i = 0; i < kNodes; ++i) {
        const int k = son_[i];
        if (k >= kNodes) {
            parent_[k] = i;
        } else {
            parent_[k] = parent_[k + 1] = i;
        }
    }
    FindRunEnds();
    stale_ = 1;
}

void AdaptiveTree::BuildRootTable() {
    inTop_.fill(0);
    FillRootTable(son_[kRoot], 0, 0);
    tableValid_ = true;
}

// The walk stands at `at` after `depth` bits that read `prefix`.
void AdaptiveTree::FillRootTable(std::ptrdiff_t at, int depth, unsigned prefix) {
    if (at >= kNodes || depth == kTableBits) {
        const int free = kTableBits - depth;
        const auto entry = static_cast<std::uint16_t>((at << 4) | depth);
        std::fill_n(rootTable_.begin() + (prefix << free), 1U << free, entry);
        return;
    }
    inTop_[static_cast<std::size_t>(at)] = 1;
    inTop_[static_cast<std::size_t>(at) + 1] = 1;
    FillRootTable(son_[at], depth + 1, prefix << 1);
    FillRootTable(son_[at + 1], depth + 1, (prefix << 1) | 1);
}

} // namespace qs::lzhuf
