// Small drivers for the list editor tests: show a dialog, click a line, type into a field.
#pragma once

#include "editor/lists/list_editor_dialog.h"

#include <QString>

class QLineEdit;

namespace qs::test {

// Shows the dialog (not modally) and waits until it is on the screen.
void ShowDialog(QWidget& dialog);
// Clicks line `line` of the dialog's list, as the user does.
void ClickLine(ListEditorDialog& dialog, int line);
// Replaces the text of an edit by typing, as the user does.
void TypeInto(QLineEdit* edit, const QString& text);
// The texts of the list's lines, the blank line as "_", joined with "|".
QString LineTexts(const ListEditorDialog& dialog);

} // namespace qs::test
