// The parts of a replacement that are the same on every host: handing its state on and
// forgetting it. Opening, committing and discarding are each host's own.
#include "platform/replace.h"

#include <utility>

namespace qs::platform {

Replacement::Replacement(Replacement&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), inPlace_(other.inPlace_), keepOwner_(other.keepOwner_),
      permissions_(other.permissions_), owner_(other.owner_), group_(other.group_),
      final_(std::move(other.final_)), scratch_(std::move(other.scratch_)) {
    other.Reset();
}

Replacement& Replacement::operator=(Replacement&& other) noexcept {
    if (this != &other) {
        Discard();
        fd_ = std::exchange(other.fd_, -1);
        inPlace_ = other.inPlace_;
        keepOwner_ = other.keepOwner_;
        permissions_ = other.permissions_;
        owner_ = other.owner_;
        group_ = other.group_;
        final_ = std::move(other.final_);
        scratch_ = std::move(other.scratch_);
        other.Reset();
    }
    return *this;
}

void Replacement::Reset() {
    fd_ = -1;
    inPlace_ = false;
    keepOwner_ = false;
    permissions_ = 0;
    owner_ = 0;
    group_ = 0;
    final_.clear();
    scratch_.clear();
}

} // namespace qs::platform
