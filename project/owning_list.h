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

template <class T>
class OwningList {
    using Storage = std::vector<std::unique_ptr<T>>;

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
        Ref operator*() const { return **it_; }
        pointer operator->() const { return it_->get(); }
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
        Ref operator[](difference_type n) const { return *it_[n]; }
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
    T& At(int position) { return *entries_[static_cast<std::size_t>(position)]; }
    const T& At(int position) const { return *entries_[static_cast<std::size_t>(position)]; }
    T& operator[](int position) { return At(position); }
    const T& operator[](int position) const { return At(position); }

    // Room for `count` entries in all, so a list filled at once grows only once.
    void Reserve(std::size_t count) { entries_.reserve(count); }
    // Takes ownership; returns the entry. A null entry is not stored (a default one is).
    T& Append(std::unique_ptr<T> entry) { return Insert(Count(), std::move(entry)); }
    T& Append(T value) { return Append(std::make_unique<T>(std::move(value))); }
    // Inserts before `position` (clamped to 0..Count()).
    T& Insert(int position, std::unique_ptr<T> entry) {
        if (!entry) {
            entry = std::make_unique<T>();
        }
        const int at = std::clamp(position, 0, Count());
        T& stored = *entry;
        entries_.insert(entries_.begin() + at, std::move(entry));
        return stored;
    }

    // Frees the entry at a position; false when there is none.
    bool RemoveAt(int position) { return static_cast<bool>(ReleaseAt(position)); }
    // Frees the entry (compared by identity); false when it is not in the list.
    bool Remove(const T* entry) { return RemoveAt(IndexOf(entry)); }
    // Hands the entry at a position back to the caller; null when there is none.
    std::unique_ptr<T> ReleaseAt(int position) {
        if (position < 0 || position >= Count()) {
            return nullptr;
        }
        auto it = entries_.begin() + position;
        std::unique_ptr<T> entry = std::move(*it);
        entries_.erase(it);
        return entry;
    }
    // Frees every entry.
    void Clear() { entries_.clear(); }

    // Position of an entry compared by identity, or -1.
    int IndexOf(const T* entry) const {
        if (entry == nullptr) {
            return -1;
        }
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].get() == entry) {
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
                if (slot && slot.get() == wanted) {
                    reordered.push_back(std::move(slot));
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
    Storage entries_;
};

} // namespace qs
