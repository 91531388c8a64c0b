// A text of 16 bytes, half a std::string: up to 15 characters are kept in place, a longer text
// in an allocation of its own. For the names a project holds by the hundred thousand (a
// script's files), read and compared as a std::string_view.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace qs {

class CompactText {
public:
    static constexpr std::size_t kInPlace = 15;

    CompactText() noexcept = default;
    // Implicit, so that a field of this type is set like a std::string.
    CompactText(std::string_view text) { Assign(text); } // NOLINT(google-explicit-constructor)
    CompactText(const char* text) : CompactText(std::string_view(text)) {}        // NOLINT
    CompactText(const std::string& text) : CompactText(std::string_view(text)) {} // NOLINT
    CompactText(const CompactText& other) : CompactText(other.View()) {}
    CompactText(CompactText&& other) noexcept : bytes_(other.bytes_) { other.bytes_ = {}; }
    CompactText& operator=(const CompactText& other) {
        if (this != &other) {
            Assign(other.View());
        }
        return *this;
    }
    CompactText& operator=(CompactText&& other) noexcept {
        if (this != &other) {
            Free();
            bytes_ = other.bytes_;
            other.bytes_ = {};
        }
        return *this;
    }
    CompactText& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }
    CompactText& operator=(const char* text) { return *this = std::string_view(text); }
    CompactText& operator=(const std::string& text) { return *this = std::string_view(text); }
    ~CompactText() { Free(); }

    // `text` may be a part of this text.
    void Assign(std::string_view text);

    const char* data() const { return OnHeap() ? HeapData() : bytes_.data(); }
    std::size_t size() const { return OnHeap() ? HeapSize() : Tag(); }
    bool empty() const { return size() == 0; }
    std::string_view View() const { return {data(), size()}; }
    operator std::string_view() const { return View(); } // NOLINT(google-explicit-constructor)
    operator std::string() const { return std::string(View()); } // NOLINT
    std::string str() const { return std::string(View()); }

    friend bool operator==(const CompactText& a, const CompactText& b) {
        return a.View() == b.View();
    }
    friend bool operator==(const CompactText& a, std::string_view b) { return a.View() == b; }
    friend bool operator==(const CompactText& a, const char* b) {
        return a.View() == std::string_view(b);
    }
    friend bool operator==(const CompactText& a, const std::string& b) {
        return a.View() == std::string_view(b);
    }
    friend std::string operator+(const CompactText& a, std::string_view b) {
        std::string out;
        out.reserve(a.size() + b.size());
        return out.append(a.View()).append(b);
    }
    friend std::string operator+(std::string_view a, const CompactText& b) {
        std::string out;
        out.reserve(a.size() + b.size());
        return out.append(a).append(b.View());
    }
    friend std::string operator+(const char* a, const CompactText& b) {
        return std::string_view(a) + b;
    }
    friend std::string operator+(const CompactText& a, const char* b) {
        return a + std::string_view(b);
    }
    friend std::string operator+(const std::string& a, const CompactText& b) {
        return std::string_view(a) + b;
    }
    friend std::string operator+(const CompactText& a, const std::string& b) {
        return a + std::string_view(b);
    }
    friend std::ostream& operator<<(std::ostream& out, const CompactText& text);

private:
    // The last byte tells the form: 0 to 15, the length of a text kept in place; kOnHeap, a
    // pointer in the first 8 bytes and the length in the next 4.
    static constexpr unsigned char kOnHeap = 0xFF;

    unsigned char Tag() const { return static_cast<unsigned char>(bytes_[kInPlace]); }
    bool OnHeap() const { return Tag() == kOnHeap; }
    char* HeapData() const;
    std::size_t HeapSize() const;
    void Free();

    alignas(8) std::array<char, 16> bytes_{};
};

} // namespace qs
