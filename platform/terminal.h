// Whether a standard stream is a terminal (a person watching) rather than a file or a pipe, and
// how the standard streams carry bytes.
#pragma once

namespace qs::platform {

// True when standard error is a terminal; progress lines are shown only then.
bool StandardErrorIsTerminal();

// Standard input, output and error carry bytes unchanged (no CR/LF translation where the host
// has a text mode), so streamed data and messages are the same on every host.
void UseBinaryStandardStreams();

} // namespace qs::platform
