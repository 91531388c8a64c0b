/*
 * Keeps one process-wide pump and tick source in function-local statics, replaced through their
 * setters; without them, pumping succeeds and ticks come from the steady clock. DelayWithMessages
 * pumps before each elapsed-time check, so a quit request ends the wait even at zero milliseconds.
 */
#include "util/pump.h"

#include <chrono>
#include <thread>

namespace qs {

namespace {

MessagePump& Pump() {
    static MessagePump pump;
    return pump;
}

TickSource& Ticks() {
    static TickSource source;
    return source;
}

} // namespace

void SetMessagePump(MessagePump pump) {
    Pump() = std::move(pump);
}

bool PumpMessages() {
    const auto& pump = Pump();
    return pump ? pump() : true;
}

void SetTickSource(TickSource source) {
    Ticks() = std::move(source);
}

std::uint32_t TickCount() {
    if (const auto& source = Ticks()) {
        return source();
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

bool DelayWithMessages(std::uint32_t milliseconds) {
    const std::uint32_t start = TickCount();
    for (;;) {
        if (!PumpMessages()) {
            return false;
        }
        // The unsigned difference stays right across a wrap: a start of 0xFFFFFFF0 and a now of
        // 0x10 give 0x20, that is 32 ms.
        if (static_cast<std::uint32_t>(TickCount() - start) >= milliseconds) {
            return true;
        }
        if (!Pump()) {
            // No queue to watch: give the processor away instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

} // namespace qs
