// A plain, non-resumable LZHUF coder written the textbook way: whole input in, whole stream
// out, one bit at a time through the Huffman tree, a byte-by-byte match finder. It exists to
// measure the resumable coder against, and to cross-check its output in tests; nothing in the
// programs uses it.
//
// Like the real coder it keeps one window across streams and both directions, because what a
// short stream's matches compare against beyond its input is whatever the last stream left.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace lzhuf_reference {

// Compresses with a 4096-byte sliding window and an adaptive Huffman code over 287 symbols:
// literals 0 to 255, the end symbol 256, and match lengths 3 to 32 as symbols 257 to 286. Each
// match symbol is followed by a 12-bit distance whose top six bits use a fixed prefix code. Encode
// and Decode each restart the Huffman tree and the bit buffers, and both call Update after every
// symbol, so their trees change in step. Encode finds matches through per-first-byte binary search
// trees over window positions, which InsertNode and DeleteNode maintain as the window slides;
// Decode needs only the window.
class Coder {
public:
    std::vector<std::uint8_t> Encode(const std::uint8_t* data, std::size_t size) {
        out_.clear();
        putBuffer_ = 0;
        putLength_ = 0;
        StartHuffman();
        InitTrees();
        // Blanks only the history; the look-ahead region and its mirror keep whatever the last
        // call left until input overwrites them.
        std::memset(window_.data(), ' ', kN - kF);
        std::size_t in = 0;
        int s = 0;
        // s is the oldest position and is overwritten next; r starts the look-ahead, and r + kF
        // wraps to s.
        int r = kN - kF;
        int len = 0;
        // Fills the look-ahead with up to kF bytes; len counts how many of them are real input.
        while (len < kF && in < size) {
            window_[static_cast<std::size_t>(r + len)] = data[in++];
            ++len;
        }
        // Seeds the trees with the kF strings that start in the blanks just before r;
        // InsertNode(r) then sets matchLength_ and matchPosition_ for the first string.
        for (int i = 1; i <= kF; ++i) {
            InsertNode(r - i);
        }
        InsertNode(r);
        while (len > 0) {
            // A match can run past the real input into stale look-ahead bytes, so it is clamped to
            // len.
            if (matchLength_ > len) {
                matchLength_ = len;
            }
            // Matches of two bytes or fewer go out as one literal; a 10-byte match goes out as
            // symbol 264.
            if (matchLength_ <= kThreshold) {
                matchLength_ = 1;
                EncodeChar(window_[static_cast<std::size_t>(r)]);
            } else {
                EncodeChar(matchLength_ + 254);
                EncodePosition(matchPosition_);
            }
            // Slides the window by the bytes just coded. Each step drops the oldest string from
            // the trees, overwrites its slot with new input and inserts the string now at r, whose
            // InsertNode result drives the next iteration.
            const int last = matchLength_;
            int i = 0;
            for (; i < last && in < size; ++i) {
                const std::uint8_t c = data[in++];
                DeleteNode(s);
                window_[static_cast<std::size_t>(s)] = c;
                // The first kF-1 slots are copied past kN so InsertNode can compare kF bytes from
                // any position without wrapping.
                if (s < kF - 1) {
                    window_[static_cast<std::size_t>(s + kN)] = c;
                }
                s = (s + 1) & (kN - 1);
                r = (r + 1) & (kN - 1);
                InsertNode(r);
            }
            // Once input runs out, the look-ahead only shrinks; nothing is inserted when it
            // becomes empty, and that ends the outer loop.
            for (; i < last; ++i) {
                DeleteNode(s);
                s = (s + 1) & (kN - 1);
                r = (r + 1) & (kN - 1);
                if (--len != 0) {
                    InsertNode(r);
                }
            }
        }
        EncodeChar(kEnd);
        // Flushes the pending bits left-aligned, with the low bits zero.
        if (putLength_ > 0) {
            out_.push_back(static_cast<std::uint8_t>(putBuffer_ << (8 - putLength_)));
        }
        return out_;
    }

    // Decodes the stream at the start of data; *consumed (when given) receives the number of
    // bytes up to and including the one holding the end symbol's last bit.
    std::vector<std::uint8_t> Decode(const std::uint8_t* data, std::size_t size,
                                     std::size_t* consumed = nullptr) {
        out_.clear();
        in_ = data;
        inSize_ = size;
        inPos_ = 0;
        getBuffer_ = 0;
        getLength_ = 0;
        StartHuffman();
        std::memset(window_.data(), ' ', window_.size());
        int r = kN - kF;
        // A damaged stream could run on forever on zero bits; stop a little past its end.
        while (inPos_ <= inSize_ + 4) {
            const int c = DecodeChar();
            if (c < 256) {
                out_.push_back(static_cast<std::uint8_t>(c));
                window_[static_cast<std::size_t>(r)] = static_cast<std::uint8_t>(c);
                r = (r + 1) & (kN - 1);
            } else if (c == kEnd) {
                break;
            } else {
                // Reverses InsertNode's position, which is the distance minus one: position 4
                // copies from five bytes back. Copying one byte at a time lets an overlapping
                // match repeat what it just wrote; position 0 with length 5 repeats the last byte
                // five times.
                const int from = (r - DecodePosition() - 1) & (kN - 1);
                const int count = c - 254;
                for (int k = 0; k < count; ++k) {
                    const std::uint8_t b = window_[static_cast<std::size_t>((from + k) & (kN - 1))];
                    out_.push_back(b);
                    window_[static_cast<std::size_t>(r)] = b;
                    r = (r + 1) & (kN - 1);
                }
            }
        }
        if (consumed != nullptr) {
            *consumed = inPos_; // bytes are taken one at a time, only when a bit is wanted
        }
        return out_;
    }

private:
    static constexpr int kN = 4096;
    static constexpr int kF = 32;
    static constexpr int kThreshold = 2;
    // kNil is the index just past the window positions and serves as the empty link; index kN+1+b
    // is the tree root for strings that start with byte b.
    static constexpr int kNil = kN;
    // The symbols are 256 literals, the end symbol, and one symbol per length from kThreshold+1 to
    // kF.
    static constexpr int kChars = 256 + 1 + kF - kThreshold; // 287 symbols
    static constexpr int kT = 2 * kChars - 1;                // 573 nodes
    static constexpr int kR = kT - 1;                        // root
    static constexpr int kEnd = 256;
    // Update halves all counts through Reconstruct once the root's count reaches this.
    static constexpr unsigned kMaxFreq = 0x8000;

    // Fixed code for the upper six bits of a position: lengths, codes left-aligned in a byte,
    // and the byte-indexed tables a decoder needs, all derived once from the lengths.
    struct PositionTables {
        std::array<std::uint8_t, 64> length{};
        std::array<std::uint8_t, 64> code{};
        std::array<std::uint8_t, 256> decodeCode{};
        std::array<std::uint8_t, 256> decodeLength{};
        PositionTables() {
            unsigned next = 0;
            for (int i = 0; i < 64; ++i) {
                // There is 1 code of 3 bits, 3 of 4, 8 of 5, 12 of 6, 24 of 7 and 16 of 8;
                // together they exactly fill the code space (1/8+3/16+8/32+12/64+24/128+16/256 =
                // 1), so every byte value lands in the decode tables.
                const int bits = i < 1 ? 3 : i < 4 ? 4 : i < 12 ? 5 : i < 24 ? 6 : i < 48 ? 7 : 8;
                if (i > 0) {
                    // Each code is the previous one plus one, shifted left by the growth in
                    // length: i=0 is 000, i=1 is (0+1)<<1 = 0010, and i=2 is 0011.
                    next = (next + 1) << (bits - length[static_cast<std::size_t>(i - 1)]);
                }
                length[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits);
                code[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(next << (8 - bits));
                // Every byte that begins with code i maps to i, so a decoder can look up a whole
                // byte before it knows the code length.
                for (unsigned b = 0; b < (1u << (8 - bits)); ++b) {
                    decodeCode[code[static_cast<std::size_t>(i)] + b] =
                        static_cast<std::uint8_t>(i);
                    decodeLength[code[static_cast<std::size_t>(i)] + b] =
                        static_cast<std::uint8_t>(bits);
                }
            }
        }
    };
    static const PositionTables& Tables() {
        // Built once, on the first call.
        static const PositionTables tables;
        return tables;
    }

    void StartHuffman() {
        // Each leaf holds one symbol: son_ = symbol + kT marks a leaf, and prnt_[symbol + kT]
        // finds that leaf's node. Each internal node from kChars on joins the pair i, i+1, so
        // freq_ rises with the index.
        for (int i = 0; i < kChars; ++i) {
            freq_[i] = 1;
            son_[i] = i + kT;
            prnt_[i + kT] = i;
        }
        for (int i = 0, j = kChars; j <= kR; i += 2, ++j) {
            freq_[j] = freq_[i] + freq_[i + 1];
            son_[j] = i;
            prnt_[i] = prnt_[i + 1] = j;
        }
        // This count is above any real count and stops Update's forward scan at the array's end;
        // the root's parent 0 ends Update's climb.
        freq_[kT] = 0xFFFF;
        prnt_[kR] = 0;
    }

    void Reconstruct() {
        // Moves the leaves to the front with their counts halved, rounding up (3 becomes 2, 1
        // stays 1). It then rebuilds the internal nodes from consecutive pairs, inserting each at
        // its sorted place, and recomputes every parent link.
        int j = 0;
        for (int i = 0; i < kT; ++i) {
            if (son_[i] >= kT) {
                freq_[j] = (freq_[i] + 1) / 2;
                son_[j] = son_[i];
                ++j;
            }
        }
        for (int i = 0, n = kChars; n < kT; i += 2, ++n) {
            const unsigned f = freq_[i] + freq_[i + 1];
            freq_[n] = f;
            int k = n - 1;
            while (f < freq_[k]) {
                --k;
            }
            ++k;
            for (int m = n; m > k; --m) {
                freq_[m] = freq_[m - 1];
                son_[m] = son_[m - 1];
            }
            freq_[k] = f;
            son_[k] = i;
        }
        for (int i = 0; i < kT; ++i) {
            const int k = son_[i];
            if (k >= kT) {
                prnt_[k] = i;
            } else {
                prnt_[k] = prnt_[k + 1] = i;
            }
        }
    }

    void Update(int symbol) {
        if (freq_[kR] == kMaxFreq) {
            Reconstruct();
        }
        // Climbs from the symbol's leaf to the root, incrementing each count. When a count
        // overtakes later nodes, that node and its subtree swap with the last node whose count is
        // still below the new one, which keeps freq_ non-decreasing by index.
        int c = prnt_[symbol + kT];
        do {
            const unsigned k = ++freq_[c];
            int l = c + 1;
            if (k > freq_[l]) {
                while (k > freq_[++l]) {
                }
                --l;
                freq_[c] = freq_[l];
                freq_[l] = k;
                const int i = son_[c];
                // After the swap, the children of both moved subtrees get parent links to their
                // new positions; a leaf has one such link, an internal node a pair.
                prnt_[i] = l;
                if (i < kT) {
                    prnt_[i + 1] = l;
                }
                const int j = son_[l];
                son_[l] = i;
                prnt_[j] = c;
                if (j < kT) {
                    prnt_[j + 1] = c;
                }
                son_[c] = j;
                c = l;
            }
            c = prnt_[c];
        } while (c != 0);
    }

    // Appends n bits (right-aligned in code), most significant first.
    void PutCode(int n, std::uint32_t code) {
        // Pending bits number fewer than 8, and only the byte at putLength_ is written, so older
        // bits may shift out of the top.
        putBuffer_ = (putBuffer_ << n) | code;
        putLength_ += n;
        while (putLength_ >= 8) {
            putLength_ -= 8;
            out_.push_back(static_cast<std::uint8_t>(putBuffer_ >> putLength_));
        }
    }

    void EncodeChar(int symbol) {
        std::uint32_t code = 0;
        int n = 0;
        // A node's branch bit is its index parity, matching DecodeChar's son_[c + bit]. Bits
        // gather leaf first into rising positions, so the root's bit is the most significant and
        // goes out first.
        int k = prnt_[symbol + kT];
        do {
            code |= static_cast<std::uint32_t>(k & 1) << n;
            ++n;
            k = prnt_[k];
        } while (k != kR);
        PutCode(n, code);
        // Updating after output, as DecodeChar updates after reading, keeps both trees the same.
        Update(symbol);
    }

    void EncodePosition(int position) {
        const PositionTables& t = Tables();
        const auto high = static_cast<std::size_t>(position >> 6);
        // The top six bits go through the fixed code, shifted right out of its byte form; the low
        // six bits go out raw.
        PutCode(t.length[high], static_cast<std::uint32_t>(t.code[high] >> (8 - t.length[high])));
        PutCode(6, static_cast<std::uint32_t>(position & 0x3F));
    }

    int GetBit() {
        if (getLength_ == 0) {
            // Past the end of input it supplies zero bytes but still counts them in inPos_, which
            // Decode's loop bound and *consumed rely on.
            getBuffer_ = inPos_ < inSize_ ? in_[inPos_] : 0;
            ++inPos_;
            getLength_ = 8;
        }
        --getLength_;
        return static_cast<int>((getBuffer_ >> getLength_) & 1);
    }

    int GetByte() {
        int value = 0;
        for (int i = 0; i < 8; ++i) {
            value = (value << 1) | GetBit();
        }
        return value;
    }

    int DecodeChar() {
        // c holds a child-pair base: each bit picks one node of the pair, and a value of kT or
        // more is a leaf's symbol + kT.
        int c = son_[kR];
        while (c < kT) {
            c = son_[c + GetBit()];
        }
        c -= kT;
        Update(c);
        return c;
    }

    int DecodePosition() {
        const PositionTables& t = Tables();
        // The first byte already holds the whole prefix code, so the tables give the high bits and
        // the code length. Reading bits - 2 more bits completes the six low bits: a 3-bit code
        // reads one more bit, 9 in all.
        int i = GetByte();
        const int high = t.decodeCode[static_cast<std::size_t>(i)];
        for (int j = t.decodeLength[static_cast<std::size_t>(i)] - 2; j > 0; --j) {
            i = (i << 1) | GetBit();
        }
        return (high << 6) | (i & 0x3F);
    }

    void InitTrees() {
        // Empties the 256 roots and marks every window position as outside the trees.
        for (int i = kN + 1; i <= kN + 256; ++i) {
            rson_[i] = kNil;
        }
        for (int i = 0; i < kN; ++i) {
            dad_[i] = kNil;
        }
    }

    void InsertNode(int r) {
        const std::uint8_t* key = &window_[static_cast<std::size_t>(r)];
        // Each first byte has its own tree, so comparison starts at the second byte; cmp starts
        // positive because a root keeps its tree under rson_.
        int p = kN + 1 + key[0];
        int cmp = 1;
        rson_[r] = lson_[r] = kNil;
        matchLength_ = 0;
        for (;;) {
            if (cmp >= 0) {
                if (rson_[p] != kNil) {
                    p = rson_[p];
                } else {
                    rson_[p] = r;
                    dad_[r] = p;
                    return;
                }
            } else {
                if (lson_[p] != kNil) {
                    p = lson_[p];
                } else {
                    lson_[p] = r;
                    dad_[r] = p;
                    return;
                }
            }
            // Compares up to kF bytes; window_[p + i] may read into the mirror past kN.
            int i = 1;
            for (; i < kF; ++i) {
                cmp = key[i] - window_[static_cast<std::size_t>(p + i)];
                if (cmp != 0) {
                    break;
                }
            }
            if (i > kThreshold) {
                // Distance back minus one, from 0 to kN-2; among equal lengths the nearest match
                // wins.
                const int position = ((r - p) & (kN - 1)) - 1;
                if (i > matchLength_) {
                    matchPosition_ = position;
                    matchLength_ = i;
                    if (i >= kF) {
                        break;
                    }
                } else if (i == matchLength_ && position < matchPosition_) {
                    matchPosition_ = position;
                }
            }
        }
        // On a full kF-byte match, r takes over p's links and place in the tree, and p is marked
        // as outside the trees, so later searches find the newer copy.
        dad_[r] = dad_[p];
        lson_[r] = lson_[p];
        rson_[r] = rson_[p];
        dad_[lson_[p]] = r;
        dad_[rson_[p]] = r;
        if (rson_[dad_[p]] == p) {
            rson_[dad_[p]] = r;
        } else {
            lson_[dad_[p]] = r;
        }
        dad_[p] = kNil;
    }

    void DeleteNode(int p) {
        // Positions never inserted, or already replaced, are skipped.
        if (dad_[p] == kNil) {
            return;
        }
        int q;
        if (rson_[p] == kNil) {
            q = lson_[p];
        } else if (lson_[p] == kNil) {
            q = rson_[p];
        } else {
            // With two children, p is replaced by its predecessor, the rightmost node of its left
            // subtree, which is first unlinked from its own spot.
            q = lson_[p];
            if (rson_[q] != kNil) {
                do {
                    q = rson_[q];
                } while (rson_[q] != kNil);
                rson_[dad_[q]] = lson_[q];
                dad_[lson_[q]] = dad_[q];
                lson_[q] = lson_[p];
                dad_[lson_[p]] = q;
            }
            rson_[q] = rson_[p];
            dad_[rson_[p]] = q;
        }
        dad_[q] = dad_[p];
        if (rson_[dad_[p]] == p) {
            rson_[dad_[p]] = q;
        } else {
            lson_[dad_[p]] = q;
        }
        dad_[p] = kNil;
    }

    // The kF extra bytes mirror the start of the window for match comparisons.
    std::array<std::uint8_t, kN + kF> window_{};
    // One extra slot holds the stopping count.
    std::array<unsigned, kT + 1> freq_{};
    // The first kT entries hold each node's parent; the entries indexed by symbol + kT hold the
    // node that carries that leaf.
    std::array<int, kT + kChars> prnt_{};
    std::array<int, kT> son_{};
    // The kN window positions, then kNil at kN, then the 256 roots.
    std::array<int, kN + 257> lson_{};
    std::array<int, kN + 257> rson_{};
    std::array<int, kN + 257> dad_{};
    int matchPosition_ = 0;
    int matchLength_ = 0;

    std::vector<std::uint8_t> out_;
    std::uint32_t putBuffer_ = 0;
    int putLength_ = 0;
    const std::uint8_t* in_ = nullptr;
    std::size_t inSize_ = 0;
    std::size_t inPos_ = 0;
    unsigned getBuffer_ = 0;
    int getLength_ = 0;
};

} // namespace lzhuf_reference
