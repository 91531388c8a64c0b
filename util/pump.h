// Keeping a long operation responsive: the message pump and a delay that keeps pumping. The
// library has no event loop of its own; a program with one (the editor) installs its pump
// here at start. Without a pump there is no queue: pumping succeeds at once.
#pragma once

#include <cstdint>
#include <functional>

namespace qs {

// Handles every pending message; false when a quit request was met (the pump leaves that
// request for the main loop to see).
using MessagePump = std::function<bool()>;
void SetMessagePump(MessagePump pump);
bool PumpMessages();

// Milliseconds from a monotonic clock, wrapping at 2^32 like the system tick count.
using TickSource = std::function<std::uint32_t()>;
// Replaces the clock (tests); an empty source restores the monotonic clock.
void SetTickSource(TickSource source);
std::uint32_t TickCount();

// Pumps until `milliseconds` have passed (measured with unsigned wrap-around, so a counter
// that wraps during the wait does no harm); false as soon as a quit request is met.
bool DelayWithMessages(std::uint32_t milliseconds);

} // namespace qs
