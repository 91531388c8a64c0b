// A pause of the calling thread, without the C++ library's clocks and threads (which a small
// launcher does not carry).
#pragma once

#include <cstdint>

namespace qs::platform {

void PauseFor(std::uint32_t milliseconds);

} // namespace qs::platform
