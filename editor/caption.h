// The main window's caption: the product name and the current script's path, shortened.
#pragma once

#include <QString>
#include <string>
#include <string_view>

class QWidget;

namespace qs {

inline constexpr const char* kAppName = "Quillset";
inline constexpr int kCaptionPathLength = 30;

// ShortenPath for DOS ("\\") and host ("/") paths alike: "..." in place of leading
// directories so the path fits `maximum` characters; empty when nothing fits.
std::string ShortenPathText(std::string_view path, int maximum);

// The path shortened to fit the client width of `window` in the window's own font, for paths
// shown in fixed-width texts (the file being scanned, a file's place on its disk).
QString ShortenPathForWindow(const QWidget* window, const std::string& path);

// "Quillset - [<path shortened to 30, as the file names it>]", or "Quillset - [Untitled]".
std::string MainCaption(std::string_view fileName);

} // namespace qs
