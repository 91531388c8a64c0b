/*
 * Drives the list editor dialogs the way a user would, through Qt Test mouse and key events, and
 * reads the list back as one string the tests can compare.
 */
#include "list_helpers.h"

#include <QLineEdit>
#include <QtTest>

namespace qs::test {

void ShowDialog(QWidget& dialog) {
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) {
        qWarning("dialog not exposed");
    }
}

void ClickLine(ListEditorDialog& dialog, int line) {
    ReorderListBox* list = dialog.List();
    const QPoint centre = list->LineRect(line).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    // Selecting everything first makes the typed text replace the old value, and Delete clears
    // that selection when the new text is empty.
    edit->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
    } else {
        QTest::keyClicks(edit, text);
    }
}

QString LineTexts(const ListEditorDialog& dialog) {
    QStringList lines;
    const ReorderListBox* list = dialog.List();
    for (int i = 0; i < list->Count(); ++i) {
        // Only the blank line at the end stays put.
        lines << (list->Lines()->IsMovable(i) ? list->Text(i) : QStringLiteral("_"));
    }
    return lines.join(QLatin1Char('|'));
}

} // namespace qs::test
