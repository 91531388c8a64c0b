// Random name parts for scratch files and private directories.
#pragma once

#include <string>

namespace qs::platform {

// Six random letters and digits.
std::string RandomSuffix();

} // namespace qs::platform
