// The editing rules of the list editors without any widget: lines in a vector, fields in a
// string, entries in a list of names.
#include "editor/list_editor_core.h"
#include "editor/list_editor_rules.h"

#include <QtTest>
#include <list>
#include <string>

using qs::ListEditorCore;

namespace {

struct Line {
    QString text;
    void* entry = nullptr;
};

class VectorLines final : public qs::LineStore {
public:
    int LineCount() const override { return static_cast<int>(lines.size()); }
    void* LineEntry(int line) const override {
        return line >= 0 && line < LineCount() ? lines[static_cast<std::size_t>(line)].entry
                                               : nullptr;
    }
    int InsertEntryLine(int line, const QString& text, void* entry) override {
        if (line < 0 || line > LineCount()) {
            line = LineCount();
        }
        lines.insert(lines.begin() + line, Line{text, entry});
        if (selected >= line) {
            ++selected; // the list keeps the same line selected
        }
        return line;
    }
    void RemoveEntryLine(int line) override {
        lines.erase(lines.begin() + line);
        if (selected == line) {
            selected = -1;
        } else if (selected > line) {
            --selected;
        }
    }
    int SelectedLine() const override { return selected; }
    void SelectLine(int line) override { selected = line < LineCount() ? line : -1; }

    QString Texts() const {
        QStringList texts;
        for (const Line& line : lines) {
            texts << (line.entry == nullptr ? QStringLiteral("_") : line.text);
        }
        return texts.join(QLatin1Char('|'));
    }

    std::vector<Line> lines;
    int selected = -1;
};

// Entries are names; the "field" is one text.
class NameFields final : public qs::ListEditorFields {
public:
    QString EntryText(const void* entry) const override {
        return QString::fromStdString(*static_cast<const std::string*>(entry));
    }
    bool HasName() const override { return !field.isEmpty(); }
    void* StoreFields(void* entry) override {
        if (refuseStore) {
            return nullptr;
        }
        auto* name = static_cast<std::string*>(entry);
        if (name == nullptr) {
            name = &entries.emplace_back();
        }
        *name = field.toStdString();
        return name;
    }
    void LoadFields(const void* entry) override { field = EntryText(entry); }
    void UpdateButtons() override { ++buttonUpdates; }
    void ShowCount(int count) override { shownCount = count; }
    bool MayDelete(const void* entry) override {
        return *static_cast<const std::string*>(entry) != "locked";
    }
    void DeleteEntry(void* entry) override {
        entries.remove_if([entry](const std::string& name) { return &name == entry; });
    }
    void ApplyOrder(const std::vector<void*>& order) override {
        ordered.clear();
        for (void* entry : order) {
            ordered << EntryText(entry);
        }
    }

    std::list<std::string> entries;
    QString field;
    bool refuseStore = false;
    int shownCount = -1;
    int buttonUpdates = 0;
    QStringList ordered;
};

struct Editor {
    VectorLines lines;
    NameFields fields;
    ListEditorCore core{lines, fields};

    Editor(std::initializer_list<const char*> names, bool blankLine) {
        std::vector<void*> entries;
        for (const char* name : names) {
            entries.push_back(&fields.entries.emplace_back(name));
        }
        core.Setup(entries, blankLine);
    }
    void UserSelects(int line) {
        lines.selected = line;
        core.SelectionChanged();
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

void ListEditorCoreTest::CommitStoresNothingWithoutName() {
    Editor editor({"a", "b"}, true);
    editor.fields.field.clear();
    editor.UserSelects(1);
    QCOMPARE(editor.lines.Texts(), QStringLiteral("a|b|_"));
    QCOMPARE(editor.fields.entries.front(), std::string("a"));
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

void ListEditorCoreTest::InsertRefusedByFieldsAddsNothing() {
    Editor editor({"a"}, true);
    editor.fields.refuseStore = true;
    editor.fields.field = QStringLiteral("new");
    editor.core.Insert();
    QCOMPARE(editor.lines.Texts(), QStringLiteral("a|_"));
    QCOMPARE(editor.fields.entries.size(), std::size_t{1});
}

void ListEditorCoreTest::DeleteRefusedKeepsEverything() {
    Editor editor({"a", "locked"}, true);
    editor.UserSelects(1);
    editor.core.Delete();
    QCOMPARE(editor.lines.Texts(), QStringLiteral("a|locked|_"));
    QCOMPARE(editor.fields.entries.size(), std::size_t{2});
    editor.UserSelects(0);
    editor.core.Delete();
    QCOMPARE(editor.lines.Texts(), QStringLiteral("locked|_"));
    QCOMPARE(editor.lines.selected, 0);
    QCOMPARE(editor.fields.field, QStringLiteral("locked"));
    QCOMPARE(editor.fields.shownCount, 1);
}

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
    QCOMPARE(editor.fields.ordered, QStringList({"a"}));
}

void ListEditorCoreTest::CloseCommitsAndOrders() {
    Editor editor({"a", "b", "c"}, true);
    std::swap(editor.lines.lines[0], editor.lines.lines[2]); // as a drag would leave them
    editor.lines.selected = 0;
    editor.fields.field = QStringLiteral("C!");
    editor.core.Close();
    QCOMPARE(editor.fields.ordered, QStringList({"C!", "b", "a"}));
}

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
    QTest::newRow("long directory not cut") << ""
                                            << "c:\\" + QString(100, QLatin1Char('d')) + "\\p.exe"
                                            << "c:\\" + QString(100, QLatin1Char('d'));
}

void ListEditorCoreTest::PmItemDirectory() {
    QFETCH(QString, typed);
    QFETCH(QString, command);
    QFETCH(QString, directory);
    QCOMPARE(
        QString::fromStdString(qs::PmItemDirectory(typed.toStdString(), command.toStdString())),
        directory);
}

void ListEditorCoreTest::TrimSpacesOnlyBlanks() {
    QCOMPARE(qs::TrimSpaces("  a b  "), std::string("a b"));
    QCOMPARE(qs::TrimSpaces("   "), std::string());
    QCOMPARE(qs::TrimSpaces("\ta\t"), std::string("\ta\t"));
}

QTEST_MAIN(ListEditorCoreTest)
#include "list_editor_core_test.moc"
