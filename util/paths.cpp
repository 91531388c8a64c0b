/*
 * Works on path texts alone. Every split rests on LastSeparator and FileNamePart, which find the
 * last '\' or '/' and fall back to a drive colon. ExtensionOffset is the single place the
 * extension is found, so ExtensionPart, ChangeExtension and DefaultExtension agree. ShortenPath
 * drops whole leading directories after the first separator, and ShortenPathToWidth retries it
 * with smaller limits until the measure is satisfied.
 */
#include "util/paths.h"

#include <algorithm>
#include <limits>

namespace qs {

namespace {

constexpr std::size_t kMaxDirectory = 67;
constexpr std::size_t kMaxBaseName = 8;

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

std::size_t LastSeparator(std::string_view path) {
    return path.find_last_of("\\/");
}

} // namespace

std::string& JoinPath(std::string& directory, std::string_view name) {
    if (!directory.empty() && !IsSeparator(directory.back())) {
        // "C:\DOS" + "X" gives "C:\DOS\X" and "/home/u" gives "/home/u/X"; a directory that mixes
        // both separators gets '\'.
        const bool hostPath =
            directory.find('/') != std::string::npos && directory.find('\\') == std::string::npos;
        directory += hostPath ? '/' : '\\';
    }
    if (!name.empty() && IsSeparator(name.front())) {
        name.remove_prefix(1);
    }
    directory += name;
    return directory;
}

std::string& StripTrailingBackslash(std::string& path) {
    // "C:\DOS\" becomes "C:\DOS", while "\" and "C:\" (three characters with the colon second)
    // stay as they are.
    if (path.size() > 1 && IsSeparator(path.back()) && !(path.size() == 3 && path[1] == ':')) {
        path.pop_back();
    }
    return path;
}

std::string_view FileNamePart(std::string_view path) {
    // The colon counts only when no separator is present: "C:FILE.TXT" gives "FILE.TXT".
    auto cut = LastSeparator(path);
    if (cut == std::string_view::npos) {
        cut = path.rfind(':');
    }
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::size_t ExtensionOffset(std::string_view path) {
    const std::string_view name = FileNamePart(path);
    const auto nameStart = path.size() - name.size();
    // The search covers the name part only, so a dot in a directory name is ignored; the first dot
    // wins, so "A.B.C" has ".B.C". nameStart holds because the name is a suffix of path.
    const auto dot = name.find('.');
    return dot == std::string_view::npos ? path.size() : nameStart + dot;
}

std::string_view ExtensionPart(std::string_view path) {
    return path.substr(ExtensionOffset(path));
}

std::string_view DirectoryPart(std::string_view path, PathSeparators separators) {
    // With DosOnly, in "dir/sub\x" only the '\' counts.
    auto cut = separators == PathSeparators::DosOnly ? path.rfind('\\') : LastSeparator(path);
    if (cut == std::string_view::npos) {
        cut = path.rfind(':');
    }
    if (cut == std::string_view::npos) {
        return {};
    }
    return path.substr(0, cut + 1);
}

std::string GetDirectory(std::string_view path) {
    // Truncated, not refused: a longer directory may end in the middle of a name.
    return std::string(DirectoryPart(path).substr(0, kMaxDirectory));
}

std::string GetFileName(std::string_view path) {
    return std::string(FileNamePart(path));
}

std::string GetBaseName(std::string_view path) {
    std::string_view name = FileNamePart(path);
    // "C:\LONGFILENAME.TXT" gives "LONGFILE".
    name = name.substr(0, name.find('.'));
    return std::string(name.substr(0, kMaxBaseName));
}

std::string GetExtension(std::string_view path) {
    return std::string(ExtensionPart(path));
}

std::string& ChangeExtension(std::string& path, std::string_view extension) {
    // A path ending in a separator, such as "C:\DIR\", is left unchanged.
    if (FileNamePart(path).empty()) {
        return path;
    }
    path.resize(ExtensionOffset(path));
    // A leading dot is not doubled: "FILE" + ".TXT" gives "FILE.TXT"; an empty extension leaves a
    // bare dot, "FILE.TXT" + "" giving "FILE.".
    if (extension.empty() || extension.front() != '.') {
        path += '.';
    }
    path += extension;
    return path;
}

std::string& DefaultExtension(std::string& path, std::string_view extension) {
    // "README." already has the extension ".", so it stays as it is.
    if (ExtensionOffset(path) == path.size()) {
        ChangeExtension(path, extension);
    }
    return path;
}

bool HasWildcards(std::string_view path) {
    return FileNamePart(path).find_first_of("*?") != std::string_view::npos;
}

std::string ShortenPath(std::string_view path, int maximum) {
    std::string working(path);
    StripTrailingBackslash(working);
    if (maximum >= 0 && static_cast<std::size_t>(maximum) >= working.size()) {
        return working;
    }
    // A path with no separator cannot be shortened and gives the empty text.
    const auto first = working.find_first_of("\\/");
    if (first == std::string::npos || maximum < 0) {
        return {};
    }
    // The prefix (usually the drive) and "..." with the path's own separator between.
    std::string result = working.substr(0, first);
    if (!result.empty() && !IsSeparator(result.back())) {
        result += working[first];
    }
    result += "...";
    const auto limit = static_cast<std::size_t>(maximum);
    // "C:\DOS\UTIL\FILE.TXT" (20 characters) with maximum 16: "C:\..." is 6 long; cutting at
    // "\UTIL\FILE.TXT" gives 20, too long; cutting at "\FILE.TXT" gives 15, which fits. A path
    // starting at its separator, such as "/a/b", gets "..." with no prefix.
    for (auto next = working.find_first_of("\\/", first + 1); next != std::string::npos;
         next = working.find_first_of("\\/", next + 1)) {
        if (result.size() + (working.size() - next) <= limit) {
            result.append(working, next, std::string::npos);
            return result;
        }
    }
    return {};
}

std::string ShortenPathToWidth(std::string_view path, int width, const TextWidthMeasure& measure) {
    // Tries every limit from the full length down to 0, so a long path can take that many
    // ShortenPath calls and measures. An empty result ends at once, as shorter limits cannot help;
    // with no measure the first try, the whole path, is returned. The min keeps the cast to int in
    // range.
    for (auto maximum = static_cast<std::int64_t>(path.size()); maximum >= 0; --maximum) {
        std::string text = ShortenPath(path, static_cast<int>(std::min<std::int64_t>(
                                                 maximum, std::numeric_limits<int>::max())));
        if (text.empty() || !measure || measure(text) <= width) {
            return text;
        }
    }
    return {};
}

} // namespace qs
