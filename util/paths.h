// DOS path texts: splitting, joining and shortening. A separator is `\` (the DOS form kept in
// scripts) or `/` (a host path); a drive prefix is a letter and a colon. Nothing here touches
// the file system.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qs {

// Appends `name` with one separator between (none after an empty directory; a leading
// separator of `name` is skipped). The separator added is `/` when the directory is a host
// path (it holds `/` and no `\`), otherwise `\`. Returns `directory`.
std::string& JoinPath(std::string& directory, std::string_view name);
// Removes a final separator unless the path is one separator alone or a drive root ("C:\").
std::string& StripTrailingBackslash(std::string& path);

// The text after the last separator, or after the last ':' when there is none, or all of it.
std::string_view FileNamePart(std::string_view path);
// From the first '.' of the file-name part to the end; empty (at the end) without a '.'.
std::string_view ExtensionPart(std::string_view path);
// Offset of ExtensionPart within path (path.size() when there is no extension).
std::size_t ExtensionOffset(std::string_view path);

// Which characters separate directories: a script's own paths (a PM item's command) know only
// `\`; a path that may come from the host also `/`.
enum class PathSeparators { DosOrHost, DosOnly };
// Up to and including the last separator (or the last ':' without one); empty when there is
// neither. Any length.
std::string_view DirectoryPart(std::string_view path,
                               PathSeparators separators = PathSeparators::DosOrHost);
// DirectoryPart at most 67 characters long, the longest DOS directory.
std::string GetDirectory(std::string_view path);
std::string GetFileName(std::string_view path);
// The file-name part without its extension, at most 8 characters.
std::string GetBaseName(std::string_view path);
// The extension part, dot included.
std::string GetExtension(std::string_view path);
// Replaces the extension part ("FILE.TXT" + "INF" = "FILE.INF"); a path without a file-name
// part stays as it is.
std::string& ChangeExtension(std::string& path, std::string_view extension);
// ChangeExtension only when the file-name part has no '.' at all.
std::string& DefaultExtension(std::string& path, std::string_view extension);
bool HasWildcards(std::string_view path);

// The path, or "..." in place of leading directories so that it fits `maximum` characters;
// empty when even the last part does not fit (and for any negative maximum).
std::string ShortenPath(std::string_view path, int maximum);
// The longest ShortenPath form whose text `measure` finds at most `width` wide. The measure
// stands in for a font on a device, so this stays free of any toolkit.
using TextWidthMeasure = std::function<int(std::string_view text)>;
std::string ShortenPathToWidth(std::string_view path, int width, const TextWidthMeasure& measure);

} // namespace qs
