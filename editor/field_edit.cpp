/*
 * Converts between the project's byte strings and Qt text, reading and writing each byte as one
 * Latin-1 character, and builds the line edits used for fields: each is capped at kFieldMaxChars
 * and can be made to lower-case what is typed.
 */
#include "editor/field_edit.h"

#include <QLineEdit>

namespace qs {

QString ToQt(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text) {
    // The text is cut to the field limit before conversion, and Latin-1 gives one byte per
    // character, so the result is never longer than kFieldMaxChars bytes.
    const QByteArray bytes = text.left(kFieldMaxChars).toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString LowerAscii(const QString& text) {
    QString lowered = text;
    for (QChar& c : lowered) {
        // Only ASCII A to Z change, so Latin-1 letters such as À keep their case.
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            c = QChar(c.unicode() + ('a' - 'A'));
        }
    }
    return lowered;
}

QValidator::State LowerCaseValidator::validate(QString& input, int& /*pos*/) const {
    input = LowerAscii(input);
    // Never rejects anything: the input is rewritten in place, so typed and pasted capitals both
    // end up lower case.
    return Acceptable;
}

QLineEdit* MakeFieldEdit(QWidget* parent, int controlId, bool lowerCase) {
    auto* edit = new QLineEdit(parent); // parent-owned
    edit->setProperty("controlId", controlId);
    edit->setMaxLength(kFieldMaxChars);
    if (lowerCase) {
        edit->setValidator(new LowerCaseValidator(edit)); // owned by the edit
    }
    return edit;
}

} // namespace qs
