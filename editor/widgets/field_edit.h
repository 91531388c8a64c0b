// Text fields of the editor: at most 255 characters, scrolling sideways, and for file names a
// field that turns typed letters into lower case.
#pragma once

#include <QString>
#include <string>

class QLineEdit;
class QWidget;

namespace qs {

inline constexpr int kFieldMaxChars = 255;

// Lowers only the ASCII letters A to Z, as the script format does.
QString LowerAscii(const QString& text);

// Script texts are 8-bit ANSI; Latin-1 carries every byte through unchanged.
QString TextToQt(const std::string& text);
// Characters that have no 8-bit form become '?'; the result is cut at 255 characters.
std::string TextFromQt(const QString& text);

// A field edit with its control identifier, 255 characters at most, lowering typed letters
// when `lowerCase` is set. Owned by `parent`.
QLineEdit* MakeFieldEdit(QWidget* parent, int controlId, bool lowerCase);

} // namespace qs
