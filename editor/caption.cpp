#include "editor/caption.h"

namespace qs {

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace

std::string ShortenPathText(std::string_view path, int maximum) {
    std::string work(path.substr(0, 255));
    // A trailing separator goes, except for a bare root ("\" or "/") or a drive root ("C:\").
    if (work.size() > 1 && IsSeparator(work.back()) && !(work.size() == 3 && work[1] == ':')) {
        work.pop_back();
    }
    if (maximum < 0) {
        return {};
    }
    if (static_cast<std::size_t>(maximum) >= work.size()) {
        return work;
    }
    std::size_t first = 0;
    while (first < work.size() && !IsSeparator(work[first])) {
        ++first;
    }
    if (first == work.size()) {
        return {};
    }
    const char separator = work[first];
    std::string result = work.substr(0, first);
    if (!result.empty()) {
        result += separator;
    }
    result += "...";
    for (std::size_t at = first + 1; at < work.size(); ++at) {
        if (IsSeparator(work[at]) &&
            result.size() + (work.size() - at) <= static_cast<std::size_t>(maximum)) {
            return result + work.substr(at);
        }
    }
    return {};
}

std::string MainCaption(std::string_view fileName) {
    std::string caption = kAppName;
    if (fileName.empty()) {
        return caption + " - [Untitled]";
    }
    return caption + " - [" + LowerAscii(ShortenPathText(fileName, kCaptionPathLength)) + "]";
}

} // namespace qs
