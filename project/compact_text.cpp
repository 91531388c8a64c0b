#include "project/compact_text.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>

namespace qs {

namespace {

constexpr std::size_t kPointerBytes = sizeof(char*);

} // namespace

char* CompactText::HeapData() const {
    char* pointer = nullptr;
    std::memcpy(&pointer, bytes_.data(), kPointerBytes);
    return pointer;
}

std::size_t CompactText::HeapSize() const {
    std::uint32_t length = 0;
    std::memcpy(&length, bytes_.data() + kPointerBytes, sizeof length);
    return length;
}

void CompactText::Free() {
    if (OnHeap()) {
        std::allocator<char>{}.deallocate(HeapData(), HeapSize());
        bytes_ = {};
    }
}

void CompactText::Assign(std::string_view text) {
    // Project texts come from scripts of at most 16 MiB and fields of 255 characters; the
    // length is kept in 32 bits.
    const std::size_t length = std::min<std::size_t>(text.size(), UINT32_MAX);
    std::array<char, 16> next{};
    if (length <= kInPlace) {
        if (length != 0) {
            std::memcpy(next.data(), text.data(), length);
        }
        next[kInPlace] = static_cast<char>(length);
    } else {
        char* heap = std::allocator<char>{}.allocate(length);
        std::memcpy(heap, text.data(), length);
        const auto stored = static_cast<std::uint32_t>(length);
        std::memcpy(next.data(), &heap, kPointerBytes);
        std::memcpy(next.data() + kPointerBytes, &stored, sizeof stored);
        next[kInPlace] = static_cast<char>(kOnHeap);
    }
    // Copied first: `text` may view this text's own allocation.
    Free();
    bytes_ = next;
}

std::ostream& operator<<(std::ostream& out, const CompactText& text) {
    return out << text.View();
}

} // namespace qs
