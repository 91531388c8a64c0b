// An ordered list that owns its entries. Entries keep their addresses for their whole life, so
// dialogs and component references may point at them while the list is reordered.
#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace qs {

// Lists whose entries may number in the hundred thousands (a script's files) keep them in
// blocks the list owns instead of one allocation each: a list filled at once costs one block.
// Such a list moves the entry handed to Append or Insert into a block, and ReleaseAt hands back
// a copy, so only those two calls give an entry a new address.
template <class T>
inline constexpr bool kEntriesInBlocks = false;

template <class T>
class OwningList {
    static constexpr bool kInBlocks = kEntriesInBlocks<T>;
    using Slot = std::conditional_t<kInBlocks, T*, std::unique_ptr<T>>;
    using Storage = std::vector<Slot>;

    static T* Get(const Slot& slot) {
        if constexpr (kInBlocks) {
            return slot;
        } else {
            return slot.get();
        }
    }

    // Room for entries constructed one after the other as they are handed out, so room that is
    // never used is never touched.
    class Block {
    public:
        explicit Block(std::size_t capacity)
            : data_(std::allocator<T>{}.allocate(capacity)), capacity_(capacity) {}
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        ~Block() {
            std::destroy_n(data_, used_);
            std::allocator<T>{}.deallocate(data_, capacity_);
        }
        std::size_t Room() const { return capacity_ - used_; }
        T* Construct(T&& value) { return std::construct_at(data_ + used_++, std::move(value)); }

    private:
        T* data_;
        std::size_t capacity_;
        std::size_t used_ = 0;
    };

    template <class Base, class Ref>
    class Iter {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::remove_reference_t<Ref>*;
        using reference = Ref;

        Iter() = default;
        explicit Iter(Base it) : it_(it) {}
        Ref operator*() const { return *Get(*it_); }
        pointer operator->() const { return Get(*it_); }
        Iter& operator++() {
            ++it_;
            return *this;
        }
        Iter operator++(int) {
            Iter old = *this;
            ++it_;
            return old;
        }
        Iter& operator--() {
            --it_;
            return *this;
        }
        Iter operator--(int) {
            Iter old = *this;
            --it_;
            return old;
        }
        Iter& operator+=(difference_type n) {
            it_ += n;
            return *this;
        }
        Iter& operator-=(difference_type n) {
            it_ -= n;
            return *this;
        }
        Iter operator+(difference_type n) const { return Iter(it_ + n); }
        Iter operator-(difference_type n) const { return Iter(it_ - n); }
        difference_type operator-(const Iter& other) const { return it_ - other.it_; }
        Ref operator[](difference_type n) const { return *Get(it_[n]); }
        bool operator==(const Iter& other) const { return it_ == other.it_; }
        auto operator<=>(const Iter& other) const { return it_ <=> other.it_; }

    private:
        Base it_{};
    };

public:
    using iterator = Iter<typename Storage::iterator, T&>;
    using const_iterator = Iter<typename Storage::const_iterator, const T&>;

    OwningList() = default;
    OwningList(const OwningList&) = delete;
    OwningList& operator=(const OwningList&) = delete;
    OwningList(OwningList&&) noexcept = default;
    OwningList& operator=(OwningList&&) noexcept = default;
    ~OwningList() = default;

    int Count() const { return static_cast<int>(entries_.size()); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Entry at a position; the position must be below Count().
    T& At(int position) { return *Get(entries_[static_cast<std::size_t>(position)]); }
    const T& At(int position) const { return *Get(entries_[static_cast<std::size_t>(position)]); }
    T& operator[](int position) { return At(position); }
    const T& operator[](int position) const { return At(position); }

    // Room for `count` entries in all, so a list filled at once grows only once.
    void Reserve(std::size_t count) {
        entries_.reserve(count);
        if constexpr (kInBlocks) {
            const std::size_t have = entries_.size() + spare_.size();
            if (count > have && count - have > Room()) {
                blocks_.push_back(std::make_unique<Block>(count - have));
            }
        }
    }
    // Takes ownership; returns the entry. A null entry is not stored (a default one is).
    T& Append(std::unique_ptr<T> entry) { return Insert(Count(), std::move(entry)); }
    T& Append(T value) { return Place(Count(), std::move(value)); }
    // Inserts before `position` (clamped to 0..Count()).
    T& Insert(int position, std::unique_ptr<T> entry) {
        if (!entry) {
            return Place(position, T{});
        }
        if constexpr (kInBlocks) {
            return Place(position, std::move(*entry));
        } else {
            const int at = std::clamp(position, 0, Count());
            T& stored = *entry;
            entries_.insert(entries_.begin() + at, std::move(entry));
            return stored;
        }
    }

    // Frees the entry at a position; false when there is none.
    bool RemoveAt(int position) {
        if (position < 0 || position >= Count()) {
            return false;
        }
        auto it = entries_.begin() + position;
        if constexpr (kInBlocks) {
            Free(*it);
        }
        entries_.erase(it);
        return true;
    }
    // Frees the entry (compared by identity); false when it is not in the list.
    bool Remove(const T* entry) { return RemoveAt(IndexOf(entry)); }
    // Hands the entry at a position back to the caller; null when there is none.
    std::unique_ptr<T> ReleaseAt(int position) {
        if (position < 0 || position >= Count()) {
            return nullptr;
        }
        auto it = entries_.begin() + position;
        std::unique_ptr<T> entry;
        if constexpr (kInBlocks) {
            entry = std::make_unique<T>(std::move(**it));
            Free(*it);
        } else {
            entry = std::move(*it);
        }
        entries_.erase(it);
        return entry;
    }
    // Frees every entry.
    void Clear() {
        entries_.clear();
        if constexpr (kInBlocks) {
            spare_.clear();
            blocks_.clear();
        }
    }

    // Position of an entry compared by identity, or -1.
    int IndexOf(const T* entry) const {
        if (entry == nullptr) {
            return -1;
        }
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (Get(entries_[i]) == entry) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    bool Contains(const T* entry) const { return IndexOf(entry) >= 0; }

    // Moves the entry at `from` so that it stands at `to`; false when either is out of range.
    bool Move(int from, int to) {
        if (from < 0 || from >= Count() || to < 0 || to >= Count()) {
            return false;
        }
        auto first = entries_.begin();
        if (from < to) {
            std::rotate(first + from, first + from + 1, first + to + 1);
        } else if (from > to) {
            std::rotate(first + to, first + from, first + from + 1);
        }
        return true;
    }

    // Puts the list into the given order (a list editor's line order when it closes). Entries
    // named in `order` come first, in that order; entries of the list that `order` does not
    // name keep their relative order behind them, so nothing is lost. Pointers that are not in
    // the list, and repeats, are ignored.
    void SetOrder(std::span<T* const> order) {
        Storage reordered;
        reordered.reserve(entries_.size());
        for (T* wanted : order) {
            for (auto& slot : entries_) {
                if (slot && Get(slot) == wanted) {
                    reordered.push_back(std::move(slot));
                    slot = Slot{};
                    break;
                }
            }
        }
        for (auto& slot : entries_) {
            if (slot) {
                reordered.push_back(std::move(slot));
            }
        }
        entries_ = std::move(reordered);
    }

    iterator begin() { return iterator(entries_.begin()); }
    iterator end() { return iterator(entries_.end()); }
    const_iterator begin() const { return const_iterator(entries_.begin()); }
    const_iterator end() const { return const_iterator(entries_.end()); }

private:
    // Stores `value` before `position` (clamped to 0..Count()).
    T& Place(int position, T value) {
        const int at = std::clamp(position, 0, Count());
        Slot slot{};
        if constexpr (kInBlocks) {
            if (!spare_.empty()) {
                slot = spare_.back();
                spare_.pop_back();
                *slot = std::move(value);
            } else {
                if (Room() == 0) {
                    // Doubles the room, so a list that grows one entry at a time still makes
                    // few blocks.
                    constexpr std::size_t kFirstBlock = 16;
                    blocks_.push_back(
                        std::make_unique<Block>(std::max(kFirstBlock, entries_.size())));
                }
                slot = blocks_.back()->Construct(std::move(value));
            }
        } else {
            slot = std::make_unique<T>(std::move(value));
        }
        T& stored = *Get(slot);
        entries_.insert(entries_.begin() + at, std::move(slot));
        return stored;
    }
    // A removed entry's slot is cleared and used again by the next entry.
    void Free(T* slot) {
        *slot = T{};
        spare_.push_back(slot);
    }
    std::size_t Room() const { return blocks_.empty() ? 0 : blocks_.back()->Room(); }

    Storage entries_;
    // Only lists that keep their entries in blocks use these.
    std::vector<std::unique_ptr<Block>> blocks_;
    std::vector<T*> spare_;
};

} // namespace qs
