// The list editors' typed model of their lines: each line keeps its entry through inserts,
// removals and moves, and the blank line stays last and refers to no entry.
#include "editor/lists/entry_list_model.h"

#include <QtTest>
#include <array>
#include <string>

namespace {

struct Named {
    std::string name;
};

using Model = qs::EntryListModel<Named>;

// Each line's text, "_" for the blank line; "!" follows a line whose entry is not the one its
// text names.
QString Lines(const Model& model) {
    QString text;
    for (int i = 0; i < model.LineCount(); ++i) {
        const Named* entry = model.EntryFromIndex(model.index(i, 0));
        if (entry == nullptr) {
            text += model.LineText(i).isEmpty() ? QStringLiteral("_") : QStringLiteral("?");
            continue;
        }
        text += model.LineText(i);
        if (QString::fromStdString(entry->name) != model.LineText(i)) {
            text += QLatin1Char('!');
        }
    }
    return text;
}

} // namespace

class EntryListModelTest : public QObject {
    Q_OBJECT

private slots:
    void LinesFollowTheirEntries();
    void BlankLineStaysLast();
};

void EntryListModelTest::LinesFollowTheirEntries() {
    std::array<Named, 4> entries{Named{"a"}, Named{"b"}, Named{"c"}, Named{"d"}};
    Model model;
    for (Named& entry : entries) {
        model.InsertEntry(-1, QString::fromStdString(entry.name), entry);
    }
    QCOMPARE(Lines(model), QStringLiteral("abcd"));
    QCOMPARE(model.MoveLine(0, 2), 2);
    QCOMPARE(Lines(model), QStringLiteral("bcad"));
    QCOMPARE(model.MoveLine(3, 0), 0);
    QCOMPARE(Lines(model), QStringLiteral("dbca"));
    model.RemoveEntryLine(1);
    QCOMPARE(Lines(model), QStringLiteral("dca"));
    QCOMPARE(model.EntryAt(2), &entries[0]);
    QCOMPARE(model.InsertEntry(1, QStringLiteral("b"), entries[1]), 1);
    QCOMPARE(Lines(model), QStringLiteral("dbca"));
    // Positions that hold no line refer to no entry.
    QCOMPARE(model.EntryAt(-1), nullptr);
    QCOMPARE(model.EntryAt(4), nullptr);
    QCOMPARE(model.EntryFromIndex(QModelIndex()), nullptr);
}

void EntryListModelTest::BlankLineStaysLast() {
    std::array<Named, 3> entries{Named{"a"}, Named{"b"}, Named{"c"}};
    Model model;
    model.InsertEntry(-1, QStringLiteral("a"), entries[0]);
    model.SetBlankLine(true);
    QCOMPARE(Lines(model), QStringLiteral("a_"));
    QCOMPARE(model.EntryAt(1), nullptr);
    // Inserting at the blank line, past it or at the end puts the line above it.
    QCOMPARE(model.InsertEntry(1, QStringLiteral("b"), entries[1]), 1);
    QCOMPARE(model.InsertEntry(-1, QStringLiteral("c"), entries[2]), 2);
    QCOMPARE(Lines(model), QStringLiteral("abc_"));
    // The blank line neither moves nor takes a line below it, and cannot be removed as an entry.
    QCOMPARE(model.MoveLine(3, 0), -1);
    QCOMPARE(model.MoveLine(0, 3), 2);
    QCOMPARE(Lines(model), QStringLiteral("bca_"));
    model.RemoveEntryLine(3);
    QCOMPARE(Lines(model), QStringLiteral("bca_"));
    model.SetBlankLine(false);
    QCOMPARE(Lines(model), QStringLiteral("bca"));
    QCOMPARE(model.MovableCount(), 3);
}

QTEST_MAIN(EntryListModelTest)
#include "entry_list_model_test.moc"
