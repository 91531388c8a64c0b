/*
 * POSIX path rules: '/' is the only separator, a leading '/' is the root, ':' separates path
 * lists, and spelling is kept as given. HostFullPath makes a path absolute against the current
 * directory and folds it purely by text, without looking at links.
 */
#include "platform/path.h"

#include "platform/file.h"

#include <vector>

namespace qs::platform {

bool IsPathSeparator(char c) {
    return c == '/';
}

std::size_t LastPathSeparator(std::string_view path) {
    return path.rfind('/');
}

std::size_t PathRootLength(std::string_view path) {
    return !path.empty() && path.front() == '/' ? 1 : 0;
}

char PathListSeparator() {
    return ':';
}

std::string HostSpelling(std::string_view path) {
    return std::string(path);
}

std::string HostFullPath(std::string_view path) {
    std::string text;
    if (path.empty() || path.front() != '/') {
        text = HostCurrentDirectory();
        text.push_back('/');
    }
    text.append(path.data(), path.size());
    std::vector<std::string_view> parts;
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") {
            continue;
        }
        // '..' drops the last kept part, and at the root there is none to drop, so "/a/../../b"
        // gives "/b".
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
            continue;
        }
        parts.push_back(part);
    }
    std::string full;
    for (const std::string_view part : parts) {
        full += '/';
        full += part;
    }
    if (full.empty()) {
        full.push_back('/');
    }
    return full;
}

} // namespace qs::platform
