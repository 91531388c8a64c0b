// The reorderable list boxes driven with real keys and mouse moves, offscreen.
#include "editor/reorder_listbox.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>
#include <array>
#include <memory>

using qs::EntryListBox;
using qs::ReorderListBox;

namespace {

// Entries are told apart by the address of one of these.
std::array<int, 8> g_entries{};
void* EntryNo(int n) {
    return &g_entries.at(static_cast<std::size_t>(n));
}

// "a", "b", ... carrying entries 0, 1, ...; an EntryListBox gets its blank line at the end.
void Fill(ReorderListBox& list, int entries, bool blankLine) {
    for (int i = 0; i < entries; ++i) {
        list.InsertLine(-1, QString(QChar('a' + i)), EntryNo(i));
    }
    if (blankLine) {
        list.InsertLine(-1, QString(), nullptr);
    }
}

QString Lines(const ReorderListBox& list) {
    QString text;
    for (int i = 0; i < list.Count(); ++i) {
        text += list.Text(i).isEmpty() ? QStringLiteral("_") : list.Text(i);
        // The datum travels with its text.
        const void* expected =
            list.Text(i).isEmpty() ? nullptr : EntryNo(list.Text(i)[0].unicode() - 'a');
        if (list.Datum(i) != expected) {
            text += QLatin1Char('!');
        }
    }
    return text;
}

QPoint LineCentre(const ReorderListBox& list, int line) {
    return list.visualItemRect(list.item(line)).center();
}

template <class List>
std::unique_ptr<List> MakeList(int entries, bool blankLine) {
    auto list = std::make_unique<List>(nullptr, 910);
    list->resize(160, 200);
    Fill(*list, entries, blankLine);
    list->show();
    if (!QTest::qWaitForWindowExposed(list.get())) {
        qWarning("list not exposed");
    }
    list->setFocus();
    return list;
}

void MoveMouse(QWidget* viewport, QPoint to) {
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
}

} // namespace

class ReorderListBoxTest : public QObject {
    Q_OBJECT

private slots:
    void ShiftArrowKeys_data();
    void ShiftArrowKeys();
    void OtherShiftKeysDoNothing();
    void ReorderOffIsPlainList();
    void DragSwapsTwoEntries();
    void DragBelowLastEntryStopsAboveBlankLine();
    void DragInPlainReorderList();
    void SmallMoveIsAClick();
    void OneEntryCannotBeDragged();
    void BlankLineCannotBePickedUp();
    void AutoScrollWhileDraggingOutside();
    void DropLeavesTheDraggedLineSelected_data();
    void DropLeavesTheDraggedLineSelected();
    void MoveItemKeepsDatum();
    void MoveItemBounds_data();
    void MoveItemBounds();
};

// Shift with an arrow key at every boundary of an entry list a, b, c and the blank line.
void ReorderListBoxTest::ShiftArrowKeys_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<int>("selectedAfter");
    QTest::addColumn<int>("notifications");

    QTest::newRow("up on first") << 0 << int(Qt::Key_Up) << "abc_" << 0 << 0;
    QTest::newRow("left on first") << 0 << int(Qt::Key_Left) << "abc_" << 0 << 0;
    QTest::newRow("up on third") << 2 << int(Qt::Key_Up) << "acb_" << 1 << 1;
    QTest::newRow("left on second") << 1 << int(Qt::Key_Left) << "bac_" << 0 << 1;
    QTest::newRow("down on first") << 0 << int(Qt::Key_Down) << "bac_" << 1 << 1;
    QTest::newRow("right on second") << 1 << int(Qt::Key_Right) << "acb_" << 2 << 1;
    QTest::newRow("down on last entry") << 2 << int(Qt::Key_Down) << "abc_" << 2 << 0;
    QTest::newRow("up on blank line") << 3 << int(Qt::Key_Up) << "abc_" << 3 << 0;
    QTest::newRow("down on blank line") << 3 << int(Qt::Key_Down) << "abc_" << 3 << 0;
}

void ReorderListBoxTest::ShiftArrowKeys() {
    QFETCH(int, selected);
    QFETCH(int, key);
    QFETCH(QString, lines);
    QFETCH(int, selectedAfter);
    QFETCH(int, notifications);

    auto list = MakeList<EntryListBox>(3, true);
    list->Select(selected);
    QSignalSpy spy(list.get(), &ReorderListBox::SelChange);
    QTest::keyClick(list.get(), Qt::Key(key), Qt::ShiftModifier);
    QCOMPARE(Lines(*list), lines);
    QCOMPARE(list->Selection(), selectedAfter);
    QCOMPARE(spy.count(), notifications);
}

void ReorderListBoxTest::OtherShiftKeysDoNothing() {
    auto list = MakeList<EntryListBox>(5, true);
    list->Select(1);
    QSignalSpy spy(list.get(), &ReorderListBox::SelChange);
    for (Qt::Key key :
         {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_End, Qt::Key_Home, Qt::Key_D, Qt::Key_Space}) {
        QTest::keyClick(list.get(), key, Qt::ShiftModifier);
    }
    QCOMPARE(Lines(*list), QStringLiteral("abcde_"));
    QCOMPARE(list->Selection(), 1);
    QCOMPARE(spy.count(), 0);

    // A plain ReorderListBox refuses them as well.
    auto plain = MakeList<ReorderListBox>(4, false);
    plain->Select(0);
    QTest::keyClick(plain.get(), Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(plain->Selection(), 0);
    // Its last line may move up, and Shift+Down on it does nothing.
    plain->Select(3);
    QTest::keyClick(plain.get(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(Lines(*plain), QStringLiteral("abcd"));
    QTest::keyClick(plain.get(), Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(Lines(*plain), QStringLiteral("abdc"));
    QCOMPARE(plain->Selection(), 2);
}

void ReorderListBoxTest::ReorderOffIsPlainList() {
    auto list = MakeList<ReorderListBox>(3, false);
    list->SetReorder(false);
    list->Select(1);
    QSignalSpy spy(list.get(), &ReorderListBox::SelChange);

    QTest::keyClick(list.get(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(Lines(*list), QStringLiteral("abc"));
    QCOMPARE(list->Selection(), 2); // a plain list just moves the selection
    QCOMPARE(spy.count(), 1);

    // A drag from a to c selects c and moves nothing.
    QWidget* viewport = list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 0));
    MoveMouse(viewport, LineCentre(*list, 2));
    QVERIFY(!list->IsDragging());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 2));
    QCOMPARE(Lines(*list), QStringLiteral("abc"));
    QCOMPARE(list->Selection(), 2);
}

void ReorderListBoxTest::DragSwapsTwoEntries() {
    auto list = MakeList<EntryListBox>(2, true);
    QWidget* viewport = list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 1));
    MoveMouse(viewport, LineCentre(*list, 0));
    QVERIFY(list->IsDragging());
    QVERIFY(QGuiApplication::overrideCursor() != nullptr);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::SizeVerCursor);
    // Grayed, and without its blank line, while dragging.
    QCOMPARE(list->palette().color(QPalette::Text),
             list->palette().color(QPalette::Disabled, QPalette::Text));
    QCOMPARE(Lines(*list), QStringLiteral("ba"));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 0));
    QVERIFY(!list->IsDragging());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(Lines(*list), QStringLiteral("ba_"));
    QCOMPARE(list->Selection(), 0);
}

void ReorderListBoxTest::DragBelowLastEntryStopsAboveBlankLine() {
    auto list = MakeList<EntryListBox>(3, true);
    QWidget* viewport = list->viewport();
    QSignalSpy spy(list.get(), &ReorderListBox::SelChange);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 0));
    QCOMPARE(spy.count(), 1);
    MoveMouse(viewport, LineCentre(*list, 1));
    QCOMPARE(Lines(*list), QStringLiteral("bac"));
    // Into the empty space below every line, still inside the list.
    const QPoint below(LineCentre(*list, 0).x(), viewport->height() - 4);
    MoveMouse(viewport, below);
    QCOMPARE(Lines(*list), QStringLiteral("bca"));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, below);
    QCOMPARE(Lines(*list), QStringLiteral("bca_"));
    QCOMPARE(list->Selection(), 2);
    QVERIFY(spy.count() >= 3); // the list reports each change of the selected line
}

void ReorderListBoxTest::DragInPlainReorderList() {
    auto list = MakeList<ReorderListBox>(3, false);
    QWidget* viewport = list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 2));
    MoveMouse(viewport, LineCentre(*list, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 0));
    QCOMPARE(Lines(*list), QStringLiteral("cab"));
    QCOMPARE(list->Selection(), 0);
}

void ReorderListBoxTest::SmallMoveIsAClick() {
    auto list = MakeList<EntryListBox>(3, true);
    QWidget* viewport = list->viewport();
    const QPoint press = LineCentre(*list, 1);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, press);
    for (QPoint step : {QPoint(2, 2), QPoint(-2, -2), QPoint(2, -2), QPoint(0, 1)}) {
        MoveMouse(viewport, press + step);
        QVERIFY(!list->IsDragging());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, press);
    QCOMPARE(Lines(*list), QStringLiteral("abc_"));
    QCOMPARE(list->Selection(), 1);

    // Three pixels away the drag starts, even within the same line.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, press);
    MoveMouse(viewport, press + QPoint(3, 0));
    QVERIFY(list->IsDragging());
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, press);
    QCOMPARE(Lines(*list), QStringLiteral("abc_"));
}

void ReorderListBoxTest::OneEntryCannotBeDragged() {
    auto list = MakeList<EntryListBox>(1, true);
    QWidget* viewport = list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 0));
    MoveMouse(viewport, LineCentre(*list, 1));
    QVERIFY(!list->IsDragging());
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 1));
    QCOMPARE(Lines(*list), QStringLiteral("a_"));
    QCOMPARE(list->Selection(), 1); // plain tracking selected the blank line
}

void ReorderListBoxTest::BlankLineCannotBePickedUp() {
    auto list = MakeList<EntryListBox>(3, true);
    QWidget* viewport = list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 3));
    MoveMouse(viewport, LineCentre(*list, 0));
    QVERIFY(!list->IsDragging());
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 0));
    QCOMPARE(Lines(*list), QStringLiteral("abc_"));
}

void ReorderListBoxTest::AutoScrollWhileDraggingOutside() {
    auto list = std::make_unique<EntryListBox>(nullptr, 910);
    Fill(*list, 8, true);
    list->resize(160, 3 * list->sizeHintForRow(0) + 2 * list->frameWidth());
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    QWidget* viewport = list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 0));
    MoveMouse(viewport, QPoint(LineCentre(*list, 0).x(), viewport->height() + 20));
    QVERIFY(list->IsDragging());
    // The list keeps scrolling and carrying the line down while the pointer stays below it.
    QTRY_COMPARE_WITH_TIMEOUT(list->Selection(), 7, 5000);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier,
                        QPoint(LineCentre(*list, 0).x(), viewport->height() + 20));
    QCOMPARE(Lines(*list), QStringLiteral("bcdefgha_"));
}

// The line picked up was already selected (as a list editor selects its first line), so the
// plain list leaves its choice to the release; the drop must leave the dragged line selected,
// and Shift+arrow must then move that line.
void ReorderListBoxTest::DropLeavesTheDraggedLineSelected_data() {
    QTest::addColumn<bool>("scrolling"); // released below the list while it scrolls
    QTest::addColumn<QString>("afterShiftUp");
    QTest::newRow("below the list, scrolling") << true << QString();
    QTest::newRow("below the last entry") << false << "bcad_";
}

void ReorderListBoxTest::DropLeavesTheDraggedLineSelected() {
    QFETCH(bool, scrolling);
    QFETCH(QString, afterShiftUp);
    const int entries = scrolling ? 8 : 4;
    auto list = std::make_unique<EntryListBox>(nullptr, 910);
    Fill(*list, entries, true);
    const int rows = scrolling ? 3 : entries + 3;
    list->resize(160, rows * list->sizeHintForRow(0) + 2 * list->frameWidth());
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    list->setFocus();
    list->Select(0);
    QSignalSpy spy(list.get(), &ReorderListBox::SelChange);

    QWidget* viewport = list->viewport();
    const int x = LineCentre(*list, 0).x();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 0));
    QPoint release;
    if (scrolling) {
        // Half a line below the list: lines scrolled out of sight lie under the pointer.
        release = QPoint(x, viewport->height() + list->sizeHintForRow(0) / 2);
        MoveMouse(viewport, release);
        QTRY_VERIFY_WITH_TIMEOUT(list->Selection() >= 2, 5000);
    } else {
        release = QPoint(x, viewport->height() - 2);
        MoveMouse(viewport, release);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, release);
    QVERIFY(!list->IsDragging());
    const int at = list->Selection();
    QVERIFY(at >= 0);
    QCOMPARE(list->Text(at), QStringLiteral("a"));
    QCOMPARE(list->currentRow(), at);
    QVERIFY(list->item(at)->isSelected());
    QCOMPARE(list->Text(list->Count() - 1), QString()); // the blank line is back, last
    if (!scrolling) {
        QCOMPARE(Lines(*list), QStringLiteral("bcda_"));
    }
    // The list told its dialog about every change of the selected line it made.
    const int notified = static_cast<int>(spy.count());
    QTest::keyClick(list.get(), Qt::Key_Up, Qt::ShiftModifier);
    if (scrolling) {
        // Dropped somewhere after the third line: the keys move "a" up by one.
        QCOMPARE(list->Text(at - 1), QStringLiteral("a"));
        QCOMPARE(list->Selection(), at - 1);
    } else {
        QCOMPARE(Lines(*list), afterShiftUp);
        QCOMPARE(list->Selection(), 2);
    }
    QCOMPARE(spy.count(), notified + 1);
}

void ReorderListBoxTest::MoveItemKeepsDatum() {
    ReorderListBox list(nullptr, 910);
    Fill(list, 4, false);
    QCOMPARE(list.MoveItem(0, 3), 3);
    QCOMPARE(Lines(list), QStringLiteral("bcda"));
    QCOMPARE(list.MoveItem(3, 1), 1);
    QCOMPARE(Lines(list), QStringLiteral("bacd"));
    QCOMPARE(list.Datum(9), ReorderListBox::kNoLine);
    QCOMPARE(list.property("controlId").toInt(), 910);
}

// Moves at both ends of a four-line list: a position that holds no line is refused and
// changes nothing; a target past the end puts the line last.
void ReorderListBoxTest::MoveItemBounds_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("lines");
    QTest::newRow("first to last") << 0 << 3 << 3 << "bcda";
    QTest::newRow("last to first") << 3 << 0 << 0 << "dabc";
    QTest::newRow("last onto itself") << 3 << 3 << 3 << "abcd";
    QTest::newRow("one past the last") << 4 << 0 << -1 << "abcd";
    QTest::newRow("far past the last") << 9 << 1 << -1 << "abcd";
    QTest::newRow("before the first") << -1 << 2 << -1 << "abcd";
    QTest::newRow("to one past the last") << 1 << 4 << 3 << "acdb";
    QTest::newRow("to before the first") << 2 << -1 << 0 << "cabd";
}

void ReorderListBoxTest::MoveItemBounds() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, result);
    QFETCH(QString, lines);
    ReorderListBox list(nullptr, 910);
    Fill(list, 4, false);
    QCOMPARE(list.MoveItem(from, to), result);
    QCOMPARE(Lines(list), lines);
    QCOMPARE(list.Count(), 4);
}

QTEST_MAIN(ReorderListBoxTest)
#include "reorder_listbox_test.moc"
