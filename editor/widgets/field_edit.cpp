/*
 * Converts script text to and from Qt strings through Latin-1, and builds parent-owned line edits
 * that are capped at kFieldMaxChars and can lower typed ASCII letters.
 */
#include "editor/widgets/field_edit.h"

#include "util/text.h"

#include <QLineEdit>

namespace qs {

QString TextToQt(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string TextFromQt(const QString& text) {
    // The text is cut before conversion, so a 300-character text yields at most 255 bytes.
    const QByteArray bytes = text.left(kFieldMaxChars).toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString LowerAscii(const QString& text) {
    QString lowered = text;
    for (QChar& c : lowered) {
        // Code points at or above 0x80 stay as they are, so only ASCII ever reaches LowerCase.
        if (c.unicode() < 0x80) {
            c = QLatin1Char(LowerCase(static_cast<char>(c.unicode())));
        }
    }
    return lowered;
}

QLineEdit* MakeFieldEdit(QWidget* parent, int controlId, bool lowerCase) {
    auto* edit = new QLineEdit(parent); // parent-owned
    edit->setProperty("controlId", controlId);
    edit->setMaxLength(kFieldMaxChars);
    if (lowerCase) {
        // Only what the user types or pastes is lowered; a text the program sets (a loaded
        // script) keeps its case.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
            const QString lowered = LowerAscii(text);
            // Lowering never changes the length, so the saved cursor index stays valid; setText
            // would otherwise move the caret to the end.
            if (lowered != text) {
                const int cursor = edit->cursorPosition();
                edit->setText(lowered);
                edit->setCursorPosition(cursor);
            }
        });
    }
    return edit;
}

} // namespace qs
