// Unpredictable bits from the host's own generator, for names nobody may guess.
#pragma once

#include <cstdint>

namespace qs::platform {

// 64 bits from the host's generator; should it fail, bits from the clock and the process,
// which still tell two draws apart when mixed with a count.
std::uint64_t HostRandomBits();

} // namespace qs::platform
