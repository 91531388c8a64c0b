// A host call's result as a Status: the platform answers in DOS codes, the modules above it
// in Status, and this is the one place the first becomes the second.
#pragma once

#include "platform/file.h"
#include "util/status.h"

#include <string>
#include <utility>

namespace qs {

// Success, or the call's DOS code with `reason` (usually the path the call was about).
inline Status StatusOf(const platform::HostResult& result, std::string reason = {}) {
    return result.ok() ? Success() : FailedWith(result.error, std::move(reason));
}

} // namespace qs
