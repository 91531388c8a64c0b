// Whether a standard stream is a terminal (a person watching) rather than a file or a pipe.
#pragma once

namespace qs::platform {

// True when standard error is a terminal; progress lines are shown only then.
bool StandardErrorIsTerminal();

} // namespace qs::platform
