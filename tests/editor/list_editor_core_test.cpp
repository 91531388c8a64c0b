// The editing rules of the list editors without any widget: lines in a vector, fields in a
// string, entries in a list of names.
#include "editor/lists/list_editor_core.h"
#include "editor/lists/list_editor_rules.h"

#include <QtTest>
#include <string>

using qs::OwningList;

namespace {

// The entry type the core edits: one name, which the fake fields show and store.
struct Named {
    std::string name;
};

using Core = qs::ListEditorCore<Named>;

// One line of the fake list; a null entry marks the blank line, which Texts prints as "_".
struct Line {
    QString text;
    Named* entry = nullptr;
};

// Stands in for the list widget: lines in a vector, the selection an index with -1 for none, and a
// flag telling whether the last line is the blank one.
class VectorLines final : public qs::LineStore<Named> {
public:
    int LineCount() const override { return static_cast<int>(lines.size()); }
    Named* LineEntry(int line) const override {
        return line >= 0 && line < LineCount() ? lines[static_cast<std::size_t>(line)].entry
                                               : nullptr;
    }
    int InsertEntryLine(int line, const QString& text, Named& entry) override {
        const int entries = LineCount() - (blankLine ? 1 : 0);
        if (line < 0 || line > entries) {
            line = entries;
        }
        lines.insert(lines.begin() + line, Line{text, &entry});
        if (selected >= line) {
            ++selected; // the list keeps the same line selected
        }
        return line;
    }
    // Setting the flag here is what keeps later inserts above this line.
    void AppendBlankLine() override {
        lines.push_back(Line{});
        blankLine = true;
    }
    // Removing the selected line leaves nothing selected; removing one above it shifts the index
    // down so the same line stays selected.
    void RemoveEntryLine(int line) override {
        lines.erase(lines.begin() + line);
        if (selected == line) {
            selected = -1;
        } else if (selected > line) {
            --selected;
        }
    }
    int SelectedLine() const override { return selected; }
    // A line at or past the end becomes -1; a negative line is kept as given.
    void SelectLine(int line) override { selected = line < LineCount() ? line : -1; }

    // One token per line joined by '|', the blank line as "_", so two entries and the blank line
    // read "a|b|_".
    QString Texts() const {
        QStringList texts;
        for (const Line& line : lines) {
            texts << (line.entry == nullptr ? QStringLiteral("_") : line.text);
        }
        return texts.join(QLatin1Char('|'));
    }

    // Public so tests can rearrange lines as a drag would and set the selection without telling
    // the core.
    std::vector<Line> lines;
    bool blankLine = false;
    int selected = -1;
};

// The "field" is one text; an entry named "locked" may not be deleted.
class NameFields final : public qs::ListEditorFields<Named> {
public:
    QString EntryText(const Named& entry) const override {
        return QString::fromStdString(entry.name);
    }
    bool HasName() const override { return !field.isEmpty(); }
    bool FieldsAcceptable() override { return !refuseStore; }
    void StoreFields(Named& entry) override { entry.name = field.toStdString(); }
    void StoreNewFields(Named& entry) override {
        entry.name = field.toStdString();
        ++newEntries;
    }
    void LoadFields(const Named& entry) override { field = EntryText(entry); }
    void UpdateButtons() override { ++buttonUpdates; }
    void ShowCount(int count) override { shownCount = count; }
    bool MayDelete(const Named& entry) override { return entry.name != "locked"; }
    void Forget(const Named& entry) override {
        // The entry is still whole, and still in the list, when it is forgotten.
        forgotten << QString::fromStdString(entry.name);
        forgottenWhileListed = list != nullptr && list->Contains(&entry);
    }

    // Set by Editor before Setup; while it is null, Forget always records false.
    const OwningList<Named>* list = nullptr;
    QString field;
    // Lets a test make FieldsAcceptable refuse, so both Commit and Insert store nothing.
    bool refuseStore = false;
    // -1 until the core first reports a count, so a test can tell "never shown" from 0.
    int shownCount = -1;
    int buttonUpdates = 0;
    int newEntries = 0;
    QStringList forgotten;
    bool forgottenWhileListed = false;
};

// Wires one list, one fake line store and one fake field set into the core; core is declared last
// so the three members it takes by reference are built first.
struct Editor {
    OwningList<Named> list;
    VectorLines lines;
    NameFields fields;
    Core core{list, lines, fields};

    // The entries are appended and fields.list is set before Setup, so Setup finds the whole list
    // and Forget can look entries up in it.
    Editor(std::initializer_list<const char*> names, bool blankLine) {
        fields.list = &list;
        for (const char* name : names) {
            list.Append(Named{name});
        }
        core.Setup(blankLine);
    }
    // Mimics a click: the new selection is already in place when the core is told, and the core
    // then stores the fields into the entry it was showing and loads the new one.
    void UserSelects(int line) {
        lines.selected = line;
        core.SelectionChanged();
    }
    // The names of the list's entries in the list's own order.
    QStringList Names() const {
        QStringList names;
        for (const Named& entry : list) {
            names << QString::fromStdString(entry.name);
        }
        return names;
    }
};

} // namespace

class ListEditorCoreTest : public QObject {
    Q_OBJECT

private slots:
    void SetupShowsFirstEntry();
    void EmptyListStartsOnBlankLine();
    void CommitRefreshesLineInPlace();
    void CommitStoresNothingWithoutName();
    void CommitStoresNothingWhenFieldsRefused();
    void InsertWithoutSelectionGoesFirst();
    void InsertRefusedByFieldsAddsNothing();
    void DeleteRefusedKeepsEverything();
    void DeleteLastLineOfPlainList();
    void CloseCommitsAndOrders();
    void InsertJoinsListAtOnceAndTakesItsLinePlaceOnClose();
    void DeleteForgetsThenFreesEntry();
    void PmItemDirectory_data();
    void PmItemDirectory();
    void TrimSpacesOnlyBlanks();
};

void ListEditorCoreTest::SetupShowsFirstEntry() {
    Editor editor({"a", "b"}, true);
    QCOMPARE(editor.lines.Texts(), QStringLiteral("a|b|_"));
    QCOMPARE(editor.lines.selected, 0);
    QCOMPARE(editor.fields.field, QStringLiteral("a"));
    QCOMPARE(editor.fields.shownCount, 2);
    QVERIFY(editor.core.Current() != nullptr);
    QCOMPARE(editor.fields.buttonUpdates, 1);
}

// An empty list shows only the blank line, with no current entry and a count of 0.
void ListEditorCoreTest::EmptyListStartsOnBlankLine() {
    Editor editor({}, true);
    QCOMPARE(editor.lines.Texts(), QStringLiteral("_"));
    QCOMPARE(editor.core.Current(), nullptr);
    QCOMPARE(editor.fields.shownCount, 0);
    QCOMPARE(editor.core.EntryCount(), 0);
}

void ListEditorCoreTest::CommitRefreshesLineInPlace() {
    Editor editor({"a", "b", "c"}, true);
    editor.UserSelects(1);
    editor.fields.field = QStringLiteral("B2");
    editor.UserSelects(2);
    QCOMPARE(editor.lines.Texts(), QStringLiteral("a|B2|c|_"));
    QCOMPARE(editor.lines.selected, 2);
    QCOMPARE(editor.fields.field, QStringLiteral("c"));
}

// An empty field counts as no name: moving the selection stores nothing and the first entry keeps
// "a".
void ListEditorCoreTest::CommitStoresNothingWithoutName() {
    Editor editor({"a", "b"}, true);
    editor.fields.field.clear();
    editor.UserSelects(1);
    QCOMPARE(editor.lines.Texts(), QStringLiteral("a|b|_"));
    QCOMPARE(editor.list.At(0).name, std::string("a"));
}

void ListEditorCoreTest::CommitStoresNothingWhenFieldsRefused() {
    Editor editor({"a", "b"}, true);
    editor.fields.field = QStringLiteral("changed");
    editor.fields.refuseStore = true;
    editor.UserSelects(1);
    QCOMPARE(editor.lines.Texts(), QStringLiteral("a|b|_"));
    QCOMPARE(editor.core.Current(), editor.lines.LineEntry(1));
}

void ListEditorCoreTest::InsertWithoutSelectionGoesFirst() {
    Editor editor({"a"}, true);
    editor.lines.selected = -1;
    editor.fields.field = QStringLiteral("new");
    editor.core.Insert();
    QCOMPARE(editor.lines.Texts(), QStringLiteral("new|a|_"));
    QCOMPARE(editor.lines.selected, 1);
    QCOMPARE(editor.fields.shownCount, 2);
}

// A refused insert neither adds a line nor an entry, and StoreNewFields is never reached.
void ListEditorCoreTest::InsertRefusedByFieldsAddsNothing() {
    Editor editor({"a"}, true);
    editor.fields.refuseStore = true;
    editor.fields.field = QStringLiteral("new");
    editor.core.Insert();
    QCOMPARE(editor.lines.Texts(), QStringLiteral("a|_"));
    QCOMPARE(editor.Names(), QStringList({"a"}));
    QCOMPARE(editor.fields.newEntries, 0);
}

void ListEditorCoreTest::DeleteRefusedKeepsEverything() {
    Editor editor({"a", "locked"}, true);
    editor.UserSelects(1);
    editor.core.Delete();
    QCOMPARE(editor.lines.Texts(), QStringLiteral("a|locked|_"));
    QCOMPARE(editor.Names(), QStringList({"a", "locked"}));
    QVERIFY(editor.fields.forgotten.isEmpty());
    editor.UserSelects(0);
    editor.core.Delete();
    QCOMPARE(editor.lines.Texts(), QStringLiteral("locked|_"));
    QCOMPARE(editor.lines.selected, 0);
    QCOMPARE(editor.fields.field, QStringLiteral("locked"));
    QCOMPARE(editor.fields.shownCount, 1);
    QCOMPARE(editor.Names(), QStringList({"locked"}));
}

// Without a blank line, deleting the last line leaves nothing selected and no current entry, while
// the fields still hold the deleted "b".
void ListEditorCoreTest::DeleteLastLineOfPlainList() {
    Editor editor({"a", "b"}, false);
    editor.UserSelects(1);
    editor.core.Delete();
    QCOMPARE(editor.lines.Texts(), QStringLiteral("a"));
    QCOMPARE(editor.lines.selected, -1);
    QCOMPARE(editor.core.Current(), nullptr);
    QCOMPARE(editor.fields.field, QStringLiteral("b"));
    QCOMPARE(editor.fields.shownCount, 1);
    // Closing with nothing selected stores nothing into the remaining entry.
    editor.core.Close();
    QCOMPARE(editor.Names(), QStringList({"a"}));
}

// Close stores the fields into the entry on the selected line, which after the swap is "c", and
// then puts the list into line order.
void ListEditorCoreTest::CloseCommitsAndOrders() {
    Editor editor({"a", "b", "c"}, true);
    std::swap(editor.lines.lines[0], editor.lines.lines[2]); // as a drag would leave them
    editor.lines.selected = 0;
    editor.fields.field = QStringLiteral("C!");
    editor.core.Close();
    QCOMPARE(editor.Names(), QStringList({"C!", "b", "a"}));
    // The list holds the very entries of the lines: none was copied or remade.
    for (int i = 0; i < editor.lines.LineCount() - 1; ++i) {
        QCOMPARE(&editor.list.At(i), editor.lines.LineEntry(i));
    }
}

void ListEditorCoreTest::InsertJoinsListAtOnceAndTakesItsLinePlaceOnClose() {
    Editor editor({"a", "b", "c"}, true);
    editor.UserSelects(1);
    editor.fields.field = QStringLiteral("new");
    editor.core.Insert();
    // The entry belongs to the list from the moment it is made, behind the others.
    QCOMPARE(editor.Names(), QStringList({"a", "b", "c", "new"}));
    QCOMPARE(editor.fields.newEntries, 1);
    QCOMPARE(editor.lines.Texts(), QStringLiteral("a|new|b|c|_"));
    QCOMPARE(editor.lines.selected, 2);
    QCOMPARE(editor.fields.field, QStringLiteral("b"));
    QCOMPARE(editor.lines.LineEntry(1), &editor.list.At(3));

    // With the blank line selected the fields keep their text, and the entry goes last.
    editor.UserSelects(4);
    editor.fields.field = QStringLiteral("x");
    editor.core.Insert();
    QCOMPARE(editor.lines.Texts(), QStringLiteral("a|new|b|c|x|_"));
    QCOMPARE(editor.lines.selected, 5);
    QCOMPARE(editor.fields.field, QStringLiteral("x"));
    QCOMPARE(editor.fields.shownCount, 5);

    // Close reorders the list by line, moving "new" from last to second.
    editor.core.Close();
    QCOMPARE(editor.Names(), QStringList({"a", "new", "b", "c", "x"}));
}

// Delete calls Forget while the entry is still listed and only then removes it; the other entries
// keep their addresses, and the entry after the deleted one, "c", becomes current.
void ListEditorCoreTest::DeleteForgetsThenFreesEntry() {
    Editor editor({"a", "b", "c"}, true);
    const Named* a = &editor.list.At(0);
    const Named* c = &editor.list.At(2);
    editor.UserSelects(1);
    editor.core.Delete();
    QCOMPARE(editor.fields.forgotten, QStringList({"b"}));
    QVERIFY(editor.fields.forgottenWhileListed);
    QCOMPARE(editor.Names(), QStringList({"a", "c"}));
    QCOMPARE(&editor.list.At(0), a);
    QCOMPARE(&editor.list.At(1), c);
    QCOMPARE(editor.lines.Texts(), QStringLiteral("a|c|_"));
    QCOMPARE(editor.core.Current(), c);
    QCOMPARE(editor.fields.field, QStringLiteral("c"));
    // The blank line and a missing selection delete nothing.
    for (const int line : {2, -1}) {
        editor.lines.selected = line;
        editor.core.Delete();
        QCOMPARE(editor.list.Count(), 2);
        QCOMPARE(editor.fields.forgotten.size(), 1);
    }
}

// A typed directory, trimmed, wins; otherwise the program part of the command up to its last
// backslash is kept, and "%d" is used when that part has no backslash or drive. A drive root keeps
// its backslash ("c:\\setup.exe" gives "c:\\"), a bare drive keeps only "c:", and text after the
// first space is ignored.
void ListEditorCoreTest::PmItemDirectory_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("directory");

    QTest::newRow("program with arguments") << ""
                                            << "c:\\app\\app.exe /x"
                                            << "c:\\app";
    QTest::newRow("bare program") << ""
                                  << "app.exe"
                                  << "%d";
    QTest::newRow("bare program, path in argument") << ""
                                                    << "app.exe c:\\data\\x"
                                                    << "%d";
    QTest::newRow("empty command") << ""
                                   << ""
                                   << "%d";
    QTest::newRow("drive root kept") << ""
                                     << "c:\\setup.exe"
                                     << "c:\\";
    QTest::newRow("drive and name") << ""
                                    << "c:app.exe"
                                    << "c:";
    QTest::newRow("relative directory") << ""
                                        << "bin\\tool.exe"
                                        << "bin";
    QTest::newRow("network path") << ""
                                  << "\\\\server\\share\\run.exe"
                                  << "\\\\server\\share";
    QTest::newRow("typed directory trimmed") << "  d:\\work  "
                                             << "c:\\app\\app.exe"
                                             << "d:\\work";
    QTest::newRow("blanks typed") << "   "
                                  << "  c:\\x\\y.exe"
                                  << "c:\\x";
    // A script's command knows no '/' separator: the directory ends at the last backslash.
    QTest::newRow("slash is no separator") << ""
                                           << "c:\\app\\sub/run.exe"
                                           << "c:\\app";
    QTest::newRow("slash after the drive") << ""
                                           << "c:tools/run.exe"
                                           << "c:";
    QTest::newRow("long directory not cut") << ""
                                            << "c:\\" + QString(100, QLatin1Char('d')) + "\\p.exe"
                                            << "c:\\" + QString(100, QLatin1Char('d'));
}

// The rule works on std::string; the rows are QStrings, so both ways are converted.
void ListEditorCoreTest::PmItemDirectory() {
    QFETCH(QString, typed);
    QFETCH(QString, command);
    QFETCH(QString, directory);
    QCOMPARE(
        QString::fromStdString(qs::PmItemDirectory(typed.toStdString(), command.toStdString())),
        directory);
}

// Only spaces are stripped: a tab on either side stays, and a string of spaces alone becomes
// empty.
void ListEditorCoreTest::TrimSpacesOnlyBlanks() {
    QCOMPARE(qs::TrimSpaces("  a b  "), std::string("a b"));
    QCOMPARE(qs::TrimSpaces("   "), std::string());
    QCOMPARE(qs::TrimSpaces("\ta\t"), std::string("\ta\t"));
}

QTEST_MAIN(ListEditorCoreTest)
#include "list_editor_core_test.moc"
