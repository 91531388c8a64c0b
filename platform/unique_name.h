// Names no other file has yet: random parts for scratch files, private directories and
// set-aside copies, and the retry that draws a new name while the one drawn is taken.
#pragma once

#include "platform/file.h"

#include <functional>
#include <string>

namespace qs::platform {

// Six random letters and digits.
std::string RandomSuffix();

// Calls `create` with `stem` followed by RandomSuffix() until it answers anything but 80 (the
// name exists), and returns that answer; `name` receives the name the answer is for. 80 once
// a hundred names in a row were taken.
HostResult CreateUniquelyNamed(const std::string& stem,
                               const std::function<HostResult(const std::string&)>& create,
                               std::string& name);

} // namespace qs::platform
