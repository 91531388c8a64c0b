#include "editor/caption.h"

#include "util/paths.h"

#include <QFile>
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

namespace qs {

std::string ShortenPathText(std::string_view path, int maximum) {
    // The path routines know DOS separators; a host path goes through them with its '/'
    // standing in for '\\' and comes back with its own separators.
    const bool hostPath =
        path.find('/') != std::string_view::npos && path.find('\\') == std::string_view::npos;
    if (!hostPath) {
        return ShortenPath(path, maximum);
    }
    std::string dosForm(path);
    std::replace(dosForm.begin(), dosForm.end(), '/', '\\');
    std::string shortened = ShortenPath(dosForm, maximum);
    std::replace(shortened.begin(), shortened.end(), '\\', '/');
    return shortened;
}

QString ShortenPathForWindow(const QWidget* window, const std::string& path) {
    QString full = QFile::decodeName(QByteArray::fromStdString(path));
    if (window == nullptr) {
        return full;
    }
    const QFontMetrics metrics(window->font());
    const int width = std::max(0, window->contentsRect().width());
    const bool hostPath =
        path.find('/') != std::string::npos && path.find('\\') == std::string::npos;
    std::string dosForm = path;
    if (hostPath) {
        std::replace(dosForm.begin(), dosForm.end(), '/', '\\');
    }
    std::string shortened =
        ShortenPathToWidth(dosForm, width, [&metrics, hostPath](std::string_view text) {
            QString shown = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
            if (hostPath) {
                shown.replace(QLatin1Char('\\'), QLatin1Char('/'));
            }
            return metrics.horizontalAdvance(shown);
        });
    if (hostPath) {
        std::replace(shortened.begin(), shortened.end(), '\\', '/');
    }
    return QFile::decodeName(QByteArray::fromStdString(shortened));
}

std::string MainCaption(std::string_view fileName) {
    std::string caption = kAppName;
    if (fileName.empty()) {
        return caption + " - [Untitled]";
    }
    // The name as the file has it: on a case-sensitive host a lower-case form names another file.
    return caption + " - [" + ShortenPathText(fileName, kCaptionPathLength) + "]";
}

} // namespace qs
