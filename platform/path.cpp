// Joining and splitting paths, the same on every host; only the separators and the form of a
// root are the host's own.
#include "platform/path.h"

#include <algorithm>

namespace qs::platform {

std::string JoinPath(std::string_view directory, std::string_view name) {
    std::string joined(directory);
    if (directory.empty() || name.empty()) {
        joined.append(name);
        return joined;
    }
    if (!IsPathSeparator(directory.back())) {
        joined.push_back('/');
    }
    joined.append(name);
    return joined;
}

std::string ParentPath(std::string_view path) {
    const std::size_t slash = LastPathSeparator(path);
    if (slash == std::string_view::npos) {
        return ".";
    }
    return std::string(path.substr(0, std::max(slash, PathRootLength(path))));
}

std::string FileName(std::string_view path) {
    const std::size_t slash = LastPathSeparator(path);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace qs::platform
