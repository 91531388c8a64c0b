// A value or the failure that stopped it: the result type of a fallible call that has something
// to hand back (the text a reader decoded, the bytes a writer stored). The failure is a Status,
// so its code and reason travel to the caller as they are; there is no second way to fail.
#pragma once

#include "util/status.h"

#include <cassert>
#include <optional>
#include <type_traits>
#include <utility>

namespace qs {

template <typename T>
class [[nodiscard]] Expected {
    static_assert(!std::is_same_v<std::remove_cv_t<T>, Status>, "a Status is already a result");

public:
    // NOLINTNEXTLINE(google-explicit-constructor): `return value;` is the point
    Expected(T value) : value_(std::move(value)) {}
    // A failure. An ok status here would read as success without a value, so it becomes a
    // general failure, as FailedWith makes it.
    // NOLINTNEXTLINE(google-explicit-constructor): `return FailedWith(...);` is the point
    Expected(Status failure)
        : status_(failure.ok() ? FailedWith(0, std::move(failure.reason)) : std::move(failure)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // The value; only after ok() said so.
    T& value() & {
        assert(ok());
        return *value_;
    }
    const T& value() const& {
        assert(ok());
        return *value_;
    }
    T&& value() && {
        assert(ok());
        return std::move(*value_);
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    // Success() when a value is held, else the failure with its reason.
    const Status& status() const& { return status_; }
    Status status() && { return std::move(status_); }

private:
    std::optional<T> value_;
    Status status_;
};

} // namespace qs
