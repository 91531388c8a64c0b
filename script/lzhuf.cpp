// LZHUF: LZSS over a 4,096-byte window (binary-tree match finder, longest match 32) whose
// literals, match lengths and end symbol go through an adaptive Huffman tree.
//
// Both directions are resumable state machines. A call loads the coder's state into locals,
// runs a tight loop while input and room last, and stores the state back only when it has to
// suspend; the phase says where the next call continues.
#include "script/lzhuf.h"

#include "script/lzhuf_tables.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace qs {

namespace {

constexpr int kWindow = 4096;
constexpr int kWindowMask = kWindow - 1;
constexpr int kLongest = 32;                     // longest match
constexpr int kThreshold = 2;                    // matches this short go out as literals
constexpr int kStart = kWindow - kLongest;       // first current position of an encoder: 4064
constexpr int kWindowBytes = kWindow + kLongest; // the window and its tail: 4128
constexpr int kNil = kWindow;                    // empty mark of the match trees
constexpr int kTreeSlots = kWindow + 1 + 256;    // positions, the empty mark and 256 roots
constexpr int kSymbols = 256 + 1 + (kLongest - kThreshold); // 287
constexpr int kNodes = 2 * kSymbols - 1;                    // 573
constexpr int kRoot = kNodes - 1;                           // 572
constexpr int kEndSymbol = 256;
constexpr unsigned kFrequencyLimit = 0x8000;

enum class Phase : std::uint8_t {
    kIdle,
    kEncodeFill,   // reading the first bytes into the window
    kEncodeDrain,  // whole bytes of the last symbol wait for room
    kEncodeRead,   // reading the bytes that replace the ones just coded
    kEncodeFinish, // end symbol coded, its bytes wait for room
    kDecodeWalk,   // inside a walk down the Huffman tree
    kDecodePosition,
    kDecodePositionTail,
    kDecodeLiteral, // a decoded byte waits for room
    kDecodeCopy,    // a match is being copied out
};

inline std::uint32_t LoadBigEndian32(const std::uint8_t* bytes) {
    std::uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    if constexpr (std::endian::native == std::endian::little) {
        value = __builtin_bswap32(value);
    }
    return value;
}

inline std::uint64_t LoadBigEndian64(const std::uint8_t* bytes) {
    std::uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
    if constexpr (std::endian::native == std::endian::little) {
        value = __builtin_bswap64(value);
    }
    return value;
}

// Copies n bytes (3..32) from source to both destinations, reading them all before writing
// any, so a window destination may overlap a source that lies ahead of it.
template <typename Word>
inline void CopyWords(std::uint8_t* first, std::uint8_t* second, const std::uint8_t* source,
                      int n) {
    Word head;
    Word tail;
    std::memcpy(&head, source, sizeof head);
    std::memcpy(&tail, source + n - static_cast<int>(sizeof tail), sizeof tail);
    std::memcpy(first, &head, sizeof head);
    std::memcpy(first + n - static_cast<int>(sizeof tail), &tail, sizeof tail);
    std::memcpy(second, &head, sizeof head);
    std::memcpy(second + n - static_cast<int>(sizeof tail), &tail, sizeof tail);
}

struct Bytes16 {
    std::uint64_t low;
    std::uint64_t high;
};

inline void CopyShort(std::uint8_t* first, std::uint8_t* second, const std::uint8_t* source,
                      int n) {
    if (n >= 16) {
        CopyWords<Bytes16>(first, second, source, n);
    } else if (n >= 8) {
        CopyWords<std::uint64_t>(first, second, source, n);
    } else if (n >= 4) {
        CopyWords<std::uint32_t>(first, second, source, n);
    } else {
        CopyWords<std::uint16_t>(first, second, source, n);
    }
}

} // namespace

struct LzhufCodec::State {
    // The window outlives streams: the encoder only fills 0..4063 with blanks, so what lies
    // beyond the input of a short stream is whatever the previous stream left (zero at first).
    std::array<std::uint8_t, kWindowBytes> window{};

    // Adaptive Huffman tree: counts (sorted ascending, sentinel at kNodes), parents of nodes
    // and of leaves (leaf of symbol c at c + kNodes), first child or kNodes + symbol.
    std::array<std::uint32_t, kNodes + 1> freq{};
    // For every count some node has, the last node with that count (equal counts form one run,
    // since counts are sorted), plus a spare entry for writes that must not land anywhere.
    static constexpr unsigned kSpareCount = kFrequencyLimit + 1;
    std::array<std::uint16_t, kFrequencyLimit + 2> runEnd{};
    // One spare slot at the end takes the writes meant for a leaf's non-existent second child,
    // so that relinking a moved subtree needs no branch on whether it is a leaf.
    static constexpr int kSpareParent = kNodes + kSymbols;
    std::array<std::int32_t, kNodes + kSymbols + 1> parent{};
    std::array<std::int32_t, kNodes> son{};

    // Match finder: one binary tree per first byte; roots at kWindow + 1 + byte.
    // Both children side by side, so that a descent picks one without a branch, and beside
    // them the first four bytes of each child's key: a position's key stays the same while it
    // is in a tree, and most steps of a descent are decided by these bytes alone, read in the
    // same load as the link that leads there. A link holds the child's byte offset in the
    // array rather than its position, so that the next load needs no multiplication on the
    // chain of dependent loads a descent is.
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
    std::array<TreeNode, kTreeSlots> tree{};
    static_assert(sizeof(TreeNode) == 12 && kTreeSlots * 12 <= 0x10000, "16-bit byte offsets");
    std::array<std::int16_t, kTreeSlots> dad{};

    int Child(int owner, int side) const { return PositionAt(tree[owner].child[side]); }
    void Link(int owner, int side, int child) {
        tree[owner].child[side] = static_cast<std::uint16_t>(Offset(child));
        // The window bytes after a position do not change while it is in a tree (they are
        // replaced only after it has left), so its head is read from the window, which is
        // always in cache, rather than kept in a table of its own.
        tree[owner].childHead[side] = LoadBigEndian32(&window[static_cast<std::size_t>(child) + 1]);
    }
    void Unlink(int owner) {
        tree[owner].child[0] = tree[owner].child[1] = static_cast<std::uint16_t>(kNilOffset);
    }
    int matchPosition = 0;
    int matchLength = 0;

    // Saved between calls.
    Phase phase = Phase::kIdle;
    int oldest = 0;  // window position that leaves next (encoder)
    int current = 0; // current window position
    int length = 0;  // encoder: bytes ahead of r; decoder: bytes of a match still to copy
    int coded = 0;   // encoder: length of the last coded symbol
    int done = 0;    // encoder: bytes of it replaced so far
    int node = 0;    // decoder: node of an interrupted walk
    int source = 0;  // decoder: copy source
    int positionHigh = 0;
    int positionBits = 0;
    std::uint8_t pending = 0;
    std::uint64_t bits = 0; // bit accumulator, left-aligned
    int bitCount = 0;

    void StartHuffman();
    void FindRunEnds();
    void Rebuild();
    void Update(int symbol);
    void InitMatchTrees();
    template <bool kFindMatch>
    void Insert(int r);
    void Delete(int p);

    bool Encode(const std::uint8_t* input, std::uint8_t* output, std::size_t& inPos,
                std::size_t& outPos, std::size_t inLength, std::size_t outLength, bool final);
    bool Decode(const std::uint8_t* input, std::uint8_t* output, std::size_t& inPos,
                std::size_t& outPos, std::size_t inLength, std::size_t outLength);
};

void LzhufCodec::State::StartHuffman() {
    for (int i = 0; i < kSymbols; ++i) {
        freq[i] = 1;
        son[i] = i + kNodes;
        parent[i + kNodes] = i;
    }
    for (int i = 0, j = kSymbols; j <= kRoot; i += 2, ++j) {
        freq[j] = freq[i] + freq[i + 1];
        son[j] = i;
        parent[i] = parent[i + 1] = j;
    }
    freq[kNodes] = 0xFFFF;
    parent[kRoot] = 0;
    FindRunEnds();
}

// Records where each run of equal counts ends; in node order the last node of a count wins.
void LzhufCodec::State::FindRunEnds() {
    for (int i = 0; i < kNodes; ++i) {
        runEnd[freq[i]] = static_cast<std::uint16_t>(i);
    }
}

// Halves every leaf's count and builds the tree again; equal counts keep older nodes first.
void LzhufCodec::State::Rebuild() {
    int j = 0;
    for (int i = 0; i < kNodes; ++i) {
        if (son[i] >= kNodes) {
            freq[j] = (freq[i] + 1) / 2;
            son[j] = son[i];
            ++j;
        }
    }
    for (int i = 0, n = kSymbols; n < kNodes; i += 2, ++n) {
        const unsigned sum = freq[i] + freq[i + 1];
        int k = n - 1;
        while (sum < freq[k]) {
            --k;
        }
        ++k;
        for (int m = n; m > k; --m) {
            freq[m] = freq[m - 1];
            son[m] = son[m - 1];
        }
        freq[k] = sum;
        son[k] = i;
    }
    for (int i = 0; i < kNodes; ++i) {
        const int k = son[i];
        if (k >= kNodes) {
            parent[k] = i;
        } else {
            parent[k] = parent[k + 1] = i;
        }
    }
    FindRunEnds();
}

inline void LzhufCodec::State::Update(int symbol) {
    if (freq[kRoot] == kFrequencyLimit) {
        Rebuild();
    }
    // Full-width node numbers: the walk up is a chain of loads, and widening each would
    // lengthen it.
    std::ptrdiff_t c = parent[symbol + kNodes];
    do {
        const unsigned k = ++freq[c];
        if (k > freq[c + 1]) {
            // Move the node behind the last one with a smaller count, keeping counts sorted.
            // Counts were sorted and the next node's count is below k, so it equals the old
            // count k - 1: the node goes to the end of the run of k - 1, which is on record.
            const int l = runEnd[k - 1];
            freq[c] = freq[l];
            freq[l] = k;

            const int i = son[c];
            parent[i] = l;
            parent[i < kNodes ? i + 1 : kSpareParent] = l;
            const int j = son[l];
            son[l] = i;
            parent[j] = static_cast<std::int32_t>(c);
            parent[j < kNodes ? j + 1 : kSpareParent] = static_cast<std::int32_t>(c);
            son[c] = j;
            c = l;
        }
        // Node c now counts k and was the last one counting k - 1 (the run's end moves down by
        // one; an emptied run is never asked for). It ends the run of k unless the next node
        // counts k too.
        runEnd[k - 1] = static_cast<std::uint16_t>(c - 1);
        runEnd[freq[c + 1] == k ? kSpareCount : k] = static_cast<std::uint16_t>(c);
        c = parent[c];
    } while (c != 0);
}

void LzhufCodec::State::InitMatchTrees() {
    for (int i = kWindow + 1; i < kTreeSlots; ++i) {
        tree[i].child[1] = static_cast<std::uint16_t>(kNilOffset);
    }
    std::fill(dad.begin(), dad.begin() + kWindow, static_cast<std::int16_t>(kNil));
}

// Hangs position r into its tree. With kFindMatch it leaves the longest (then nearest) match of
// three or more bytes in matchLength/matchPosition; without, only the tree changes, which is
// all that the positions inside a coded match need (their matches are never looked at). A
// full 32-byte match takes the old node's place either way.
template <bool kFindMatch>
void LzhufCodec::State::Insert(int r) {
    const std::uint8_t* key = &window[r];
    const std::uint32_t head = LoadBigEndian32(key + 1);
    const auto* const nodes = reinterpret_cast<const std::uint8_t*>(tree.data());
    unsigned at = Offset(kWindow + 1 + key[0]); // the node a descent stands on
    int p;
    int direction = 1;
    Unlink(r);
    // The best candidate as one number, length above distance: (length << 12) | (4096 - distance)
    // where distance = (r - p) mod 4096 is 1..4095, so the larger number is the longer match or,
    // at equal length, the nearer one (the smaller position code). A maximum, no branches.
    unsigned best = 0;
    for (;;) {
        const TreeNode& here = *reinterpret_cast<const TreeNode*>(nodes + at);
        const unsigned next = here.child[direction];
        const std::uint32_t otherHead = here.childHead[direction];
        if (next == kNilOffset) {
            p = PositionAt(at);
            Link(p, direction, r);
            dad[r] = static_cast<std::int16_t>(p);
            break;
        }
        at = next;
        // Length of agreement (the equal first byte included) and the direction to go on:
        // right when the first differing byte of r is greater, or when all 31 agree. Big-endian
        // words compare like their first differing byte.
        int i;
        if (head != otherHead) {
            direction = head > otherHead ? 1 : 0;
            if constexpr (!kFindMatch) {
                continue; // at most four bytes agree: no full match, and the length is not wanted
            }
            i = 1 + std::countl_zero(head ^ otherHead) / 8;
        } else {
            // Bytes 5..12, 13..20, 21..28, then 24..31 (of which 24..28 are known equal).
            const std::uint8_t* other = &window[PositionAt(at)];
            int offset = 5;
            std::uint64_t x = LoadBigEndian64(key + offset);
            std::uint64_t y = LoadBigEndian64(other + offset);
            if (x == y) {
                offset = 13;
                x = LoadBigEndian64(key + offset);
                y = LoadBigEndian64(other + offset);
                if (x == y) {
                    offset = 21;
                    x = LoadBigEndian64(key + offset);
                    y = LoadBigEndian64(other + offset);
                    if (x == y) {
                        offset = 24;
                        x = LoadBigEndian64(key + offset);
                        y = LoadBigEndian64(other + offset);
                    }
                }
            }
            if (x != y) {
                i = offset + std::countl_zero(x ^ y) / 8;
                direction = x > y ? 1 : 0;
            } else {
                i = kLongest;
                direction = 1;
            }
        }
        p = PositionAt(at);
        if constexpr (kFindMatch) {
            const unsigned candidate =
                (static_cast<unsigned>(i) << 12) | (static_cast<unsigned>(p - r) & kWindowMask);
            best = std::max(best, candidate);
        }
        if (i >= kLongest) {
            // A full match: r takes p's place and p leaves the tree.
            const TreeNode& old = tree[p];
            dad[r] = dad[p];
            tree[r] = old;
            dad[PositionAt(old.child[0])] = static_cast<std::int16_t>(r);
            dad[PositionAt(old.child[1])] = static_cast<std::int16_t>(r);
            const int up = dad[p];
            Link(up, Child(up, 1) == p ? 1 : 0, r);
            dad[p] = kNil;
            break;
        }
    }
    if constexpr (kFindMatch) {
        // Shorter candidates do not count; their position is never used.
        const int found = static_cast<int>(best >> 12);
        matchLength = found > kThreshold ? found : 0;
        if (found > kThreshold) {
            matchPosition = static_cast<int>(kWindowMask - (best & kWindowMask));
        }
    }
}

void LzhufCodec::State::Delete(int p) {
    if (dad[p] == kNil) {
        return;
    }
    const unsigned leftAt = tree[p].child[0];
    const unsigned rightAt = tree[p].child[1];
    int q;
    if (rightAt == kNilOffset) {
        q = PositionAt(leftAt);
    } else if (leftAt == kNilOffset) {
        q = PositionAt(rightAt);
    } else {
        // Two children: the rightmost node of the left subtree takes p's place.
        const int left = PositionAt(leftAt);
        q = left;
        if (tree[q].child[1] != kNilOffset) {
            const auto* const nodes = reinterpret_cast<const std::uint8_t*>(tree.data());
            unsigned at = tree[q].child[1];
            for (;;) {
                const unsigned further = reinterpret_cast<const TreeNode*>(nodes + at)->child[1];
                if (further == kNilOffset) {
                    break;
                }
                at = further;
            }
            q = PositionAt(at);
            const int below = Child(q, 0);
            Link(dad[q], 1, below);
            dad[below] = dad[q];
            Link(q, 0, left);
            dad[left] = static_cast<std::int16_t>(q);
        }
        const int right = PositionAt(rightAt);
        Link(q, 1, right);
        dad[right] = static_cast<std::int16_t>(q);
    }
    dad[q] = dad[p];
    const int up = dad[p];
    Link(up, tree[up].child[1] == Offset(p) ? 1 : 0, q);
    dad[p] = kNil;
}

bool LzhufCodec::State::Encode(const std::uint8_t* input, std::uint8_t* output, std::size_t& inPos,
                               std::size_t& outPos, std::size_t inLength, std::size_t outLength,
                               bool final) {
    std::size_t ip = inPos;
    std::size_t op = outPos;
    int cs = oldest;
    int cr = current;
    int len = length;
    int last = coded;
    int replaced = done;
    std::uint64_t acc = bits;
    int accBits = bitCount;
    std::uint8_t* const win = window.data();

    // Appends a code of n bits (right-aligned). Between two drains the accumulator holds at
    // most 7 old bits, one symbol (the counts' bound keeps the tree under 24 levels) and a
    // position of at most 14 bits, well inside 64.
    const auto put = [&acc, &accBits](std::uint32_t code, int n) {
        acc |= std::uint64_t{code} << (64 - accBits - n);
        accBits += n;
    };
    const auto putSymbol = [this, &put](int symbol) {
        std::uint32_t code = 0;
        int n = 0;
        std::ptrdiff_t k = parent[symbol + kNodes];
        do {
            code |= static_cast<std::uint32_t>(k & 1) << n;
            ++n;
            k = parent[k];
        } while (k != kRoot);
        put(code, n);
        Update(symbol);
    };

    switch (phase) {
    case Phase::kEncodeFill:
        goto fill;
    case Phase::kEncodeDrain:
        goto drain;
    case Phase::kEncodeRead:
        goto read;
    case Phase::kEncodeFinish:
        goto finish;
    default:
        break;
    }

    // A new stream.
    acc = 0;
    accBits = 0;
    StartHuffman();
    InitMatchTrees();
    std::memset(win, ' ', kStart);
    cs = 0;
    cr = kStart;
    len = 0;

fill:
    while (len < kLongest) {
        if (ip < inLength) {
            win[kStart + len] = input[ip++];
            ++len;
        } else if (final) {
            break;
        } else {
            phase = Phase::kEncodeFill;
            goto suspend;
        }
    }
    for (int i = 1; i <= kLongest; ++i) {
        Insert<false>(kStart - i);
    }
    Insert<true>(kStart);

    while (len > 0) {
        if (matchLength > len) {
            matchLength = len;
        }
        if (matchLength <= kThreshold) {
            matchLength = 1;
            putSymbol(win[cr]);
        } else {
            putSymbol(matchLength + 254);
            const int high = matchPosition >> 6;
            put(lzhuf::kPositionCode[high] >> (8 - lzhuf::kPositionLength[high]),
                lzhuf::kPositionLength[high]);
            put(static_cast<std::uint32_t>(matchPosition & 0x3F), 6);
        }
        last = matchLength;
        replaced = 0;

    drain:
        while (accBits >= 8) {
            if (op >= outLength) {
                phase = Phase::kEncodeDrain;
                goto suspend;
            }
            output[op++] = static_cast<std::uint8_t>(acc >> 56);
            acc <<= 8;
            accBits -= 8;
        }

    read:
        while (replaced < last) {
            if (ip >= inLength) {
                if (final) {
                    break;
                }
                phase = Phase::kEncodeRead;
                goto suspend;
            }
            const std::uint8_t c = input[ip++];
            Delete(cs);
            win[cs] = c;
            if (cs < kLongest - 1) {
                win[cs + kWindow] = c;
            }
            cs = (cs + 1) & kWindowMask;
            cr = (cr + 1) & kWindowMask;
            ++replaced;
            // Only the position after the coded bytes is coded next; it alone needs its match.
            if (replaced == last) {
                Insert<true>(cr);
            } else {
                Insert<false>(cr);
            }
        }
        // The input has ended: slide over the rest of the coded bytes.
        while (replaced < last) {
            ++replaced;
            Delete(cs);
            cs = (cs + 1) & kWindowMask;
            cr = (cr + 1) & kWindowMask;
            if (--len != 0) {
                if (replaced == last) {
                    Insert<true>(cr);
                } else {
                    Insert<false>(cr);
                }
            }
        }
    }

    putSymbol(kEndSymbol);
    accBits = (accBits + 7) & ~7; // the last partial byte goes out with zero bits

finish:
    while (accBits >= 8) {
        if (op >= outLength) {
            phase = Phase::kEncodeFinish;
            goto suspend;
        }
        output[op++] = static_cast<std::uint8_t>(acc >> 56);
        acc <<= 8;
        accBits -= 8;
    }
    phase = Phase::kIdle;
    inPos = std::min(ip, inLength);
    outPos = op;
    bits = 0;
    bitCount = 0;
    oldest = cs;
    current = cr;
    return false;

suspend:
    inPos = ip;
    outPos = op;
    oldest = cs;
    current = cr;
    length = len;
    coded = last;
    done = replaced;
    bits = acc;
    bitCount = accBits;
    return true;
}

bool LzhufCodec::State::Decode(const std::uint8_t* input, std::uint8_t* output, std::size_t& inPos,
                               std::size_t& outPos, std::size_t inLength, std::size_t outLength) {
    std::size_t ip = inPos;
    std::size_t op = outPos;
    int cr = current;
    int c = node;
    int copyLeft = length;
    int from = source;
    std::uint64_t acc = bits;
    int accBits = bitCount;
    std::uint8_t* const win = window.data();
    const std::int32_t* const sons = son.data();

    // Takes whole bytes into the accumulator. Bytes taken beyond what the lazy byte-at-a-time
    // reader would hold are handed back on return, so inPos never passes the last byte used.
    const auto refill = [&] {
        if (accBits == 0 && ip < inLength && inLength - ip >= 8) {
            acc = LoadBigEndian64(input + ip);
            ip += 8;
            accBits = 64;
            return;
        }
        while (accBits <= 56 && ip < inLength) {
            acc |= std::uint64_t{input[ip++]} << (56 - accBits);
            accBits += 8;
        }
    };

    switch (phase) {
    case Phase::kDecodeWalk:
        goto walk;
    case Phase::kDecodePosition:
        goto position;
    case Phase::kDecodePositionTail:
        goto positionTail;
    case Phase::kDecodeLiteral:
        goto literal;
    case Phase::kDecodeCopy:
        goto copy;
    default:
        break;
    }

    // A new stream. Every position reads as a blank until written, so where it starts does
    // not change the output.
    acc = 0;
    accBits = 0;
    StartHuffman();
    std::memset(win, ' ', kWindowBytes);
    cr = kStart;

    for (;;) {
        c = sons[kRoot];
    walk : {
        // A full-width index, so each step of this chain of loads needs no widening.
        std::ptrdiff_t at = c;
        while (at < kNodes) {
            if (accBits == 0) {
                refill();
                if (accBits == 0) {
                    c = static_cast<int>(at);
                    phase = Phase::kDecodeWalk;
                    goto suspend;
                }
            }
            at = sons[at + static_cast<std::ptrdiff_t>(acc >> 63)];
            acc <<= 1;
            --accBits;
        }
        c = static_cast<int>(at) - kNodes;
    }
        Update(c);
        if (c < 256) {
            win[cr] = static_cast<std::uint8_t>(c);
            cr = (cr + 1) & kWindowMask;
            pending = static_cast<std::uint8_t>(c);
        literal:
            if (op >= outLength) {
                phase = Phase::kDecodeLiteral;
                goto suspend;
            }
            output[op++] = pending;
            continue;
        }
        if (c == kEndSymbol) {
            break;
        }
        copyLeft = c - 254;

    position:
        if (accBits < 8) {
            refill();
            if (accBits < 8) {
                phase = Phase::kDecodePosition;
                goto suspend;
            }
        }
        {
            const unsigned b = static_cast<unsigned>(acc >> 56);
            acc <<= 8;
            accBits -= 8;
            positionHigh = b;
            positionBits = lzhuf::kDecodeLength[b] - 2;
        }
    positionTail:
        if (accBits < positionBits) {
            refill();
            if (accBits < positionBits) {
                phase = Phase::kDecodePositionTail;
                goto suspend;
            }
        }
        {
            const unsigned extra = static_cast<unsigned>(acc >> (64 - positionBits));
            acc <<= positionBits;
            accBits -= positionBits;
            const unsigned low = ((static_cast<unsigned>(positionHigh) << positionBits) | extra);
            const int position = (lzhuf::kDecodeCode[static_cast<unsigned>(positionHigh)] << 6) |
                                 static_cast<int>(low & 0x3F);
            from = (cr - position - 1) & kWindowMask;
        }

    copy:
        if (op <= outLength && outLength - op >= static_cast<std::size_t>(copyLeft)) {
            // A whole match (a resumed one may have fewer than three bytes left) whose ends do
            // not wrap and whose bytes written do not feed the copy itself (the source starts
            // at least a length behind, or lies ahead): move the bytes in whole words.
            if (copyLeft > kThreshold && ((cr - from) & kWindowMask) >= copyLeft &&
                from <= kWindow - copyLeft && cr <= kWindow - copyLeft) {
                CopyShort(win + cr, output + op, win + from, copyLeft);
                from += copyLeft;
                cr = (cr + copyLeft) & kWindowMask;
                op += static_cast<std::size_t>(copyLeft);
                copyLeft = 0;
            }
            while (copyLeft > 0) {
                const std::uint8_t b = win[from];
                from = (from + 1) & kWindowMask;
                win[cr] = b;
                cr = (cr + 1) & kWindowMask;
                output[op++] = b;
                --copyLeft;
            }
        } else {
            while (copyLeft > 0) {
                if (op >= outLength) {
                    phase = Phase::kDecodeCopy;
                    goto suspend;
                }
                const std::uint8_t b = win[from];
                from = (from + 1) & kWindowMask;
                win[cr] = b;
                cr = (cr + 1) & kWindowMask;
                output[op++] = b;
                --copyLeft;
            }
        }
    }

    // End of stream: bits left in the last byte are padding.
    phase = Phase::kIdle;
    inPos = std::min(ip - static_cast<std::size_t>(accBits / 8), inLength);
    outPos = op;
    bits = 0;
    bitCount = 0;
    current = cr;
    return false;

suspend:
    // Hand back whole bytes not yet needed; fewer than eight bits stay in hand.
    ip -= static_cast<std::size_t>(accBits / 8);
    accBits &= 7;
    acc = accBits == 0 ? 0 : acc & (~std::uint64_t{0} << (64 - accBits));
    inPos = ip;
    outPos = op;
    current = cr;
    node = c;
    length = copyLeft;
    source = from;
    bits = acc;
    bitCount = accBits;
    return true;
}

LzhufCodec::LzhufCodec() : state_(std::make_unique<State>()) {}

LzhufCodec::~LzhufCodec() = default;

bool LzhufCodec::EncodeStep(const std::uint8_t* input, std::uint8_t* output, std::size_t& inPos,
                            std::size_t& outPos, std::size_t inLength, std::size_t outLength,
                            bool final) {
    switch (state_->phase) {
    case Phase::kDecodeWalk:
    case Phase::kDecodePosition:
    case Phase::kDecodePositionTail:
    case Phase::kDecodeLiteral:
    case Phase::kDecodeCopy:
        // One stream at a time: a suspended decoding goes on, whichever call comes.
        return state_->Decode(input, output, inPos, outPos, inLength, outLength);
    default:
        return state_->Encode(input, output, inPos, outPos, inLength, outLength, final);
    }
}

bool LzhufCodec::DecodeStep(const std::uint8_t* input, std::uint8_t* output, std::size_t& inPos,
                            std::size_t& outPos, std::size_t inLength, std::size_t outLength) {
    switch (state_->phase) {
    case Phase::kEncodeFill:
    case Phase::kEncodeDrain:
    case Phase::kEncodeRead:
    case Phase::kEncodeFinish:
        return state_->Encode(input, output, inPos, outPos, inLength, outLength, false);
    default:
        return state_->Decode(input, output, inPos, outPos, inLength, outLength);
    }
}

void LzhufCodec::ResetCodec() {
    state_->phase = Phase::kIdle;
    state_->bits = 0;
    state_->bitCount = 0;
}

bool LzhufCodec::IsIdle() const {
    return state_->phase == Phase::kIdle;
}

std::int32_t LzhufCodec::CompressToFile(const std::uint8_t* data, std::size_t length,
                                        FileHandle file, bool final) {
    constexpr std::size_t kBufferSize = 0x4000;
    std::vector<std::uint8_t> buffer(kBufferSize);
    std::size_t inPos = 0;
    std::int64_t total = 0;
    bool failed = false;
    bool more = true;
    // A failed write loses that buffer but the loop runs on, so the coder ends up exactly
    // where a successful call would leave it.
    while (inPos < length || (final && more)) {
        std::size_t outPos = 0;
        more = EncodeStep(data, buffer.data(), inPos, outPos, length, kBufferSize, final);
        if (outPos > 0) {
            const std::int32_t written =
                FileWrite(file, buffer.data(), static_cast<std::uint32_t>(outPos));
            if (written < 0) {
                failed = true;
            } else {
                total += written;
            }
        }
    }
    if (failed) {
        return -1;
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
}

LzhufCodec& ProgramCodec() {
    static LzhufCodec codec;
    return codec;
}

} // namespace qs
