// The reorderable list box driven with real keys and mouse moves, offscreen.
#include "controls/reorder_listbox.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <vector>

using qs::ReorderListBox;
using qs::ReorderModel;

namespace {

// Lines "a", "b", ... each carrying the number it was made with, so a line's text and its
// number show whether they moved together; optionally a blank line pinned at the end.
class LetterModel final : public ReorderModel {
public:
    LetterModel(int entries, bool blankLine) : blankLine_(blankLine) {
        for (int i = 0; i < entries; ++i) {
            lines_.push_back(Line{QString(QChar('a' + i)), i});
        }
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(lines_.size()) + (blankLine_ ? 1 : 0);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || role != Qt::DisplayRole) {
            return QVariant();
        }
        return IsEntry(index.row()) ? lines_[static_cast<std::size_t>(index.row())].text
                                    : QString();
    }
    bool IsEntry(int line) const { return line >= 0 && line < static_cast<int>(lines_.size()); }
    // The number a line carries; -1 for the blank line.
    int Number(int line) const {
        return IsEntry(line) ? lines_[static_cast<std::size_t>(line)].number : -1;
    }

protected:
    int PinnedLines() const override { return blankLine_ ? 1 : 0; }
    void MoveStoredLine(int from, int to) override {
        const Line moving = lines_[static_cast<std::size_t>(from)];
        lines_.erase(lines_.begin() + from);
        lines_.insert(lines_.begin() + to, moving);
    }

private:
    struct Line {
        QString text;
        int number = 0;
    };
    std::vector<Line> lines_;
    bool blankLine_;
};

// A list box together with the lines it shows.
struct Box {
    Box(int entries, bool blankLine) : model(entries, blankLine), list(nullptr, 910) {
        list.SetLines(&model);
    }
    ~Box() { list.SetLines(nullptr); }
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;
    Box(Box&&) = delete;
    Box& operator=(Box&&) = delete;

    LetterModel model;
    ReorderListBox list;
};

// The lines in sight, "_" for the blank line; "!" follows a line whose number does not match
// its text.
QString Lines(const Box& box) {
    QString text;
    for (int i = 0; i < box.list.Count(); ++i) {
        if (box.list.isRowHidden(i)) {
            continue;
        }
        if (!box.model.IsEntry(i)) {
            text += QLatin1Char('_');
            continue;
        }
        text += box.list.Text(i);
        if (box.model.Number(i) != box.list.Text(i)[0].unicode() - 'a') {
            text += QLatin1Char('!');
        }
    }
    return text;
}

QPoint LineCentre(const ReorderListBox& list, int line) {
    return list.LineRect(line).center();
}

// A shown list box of `entries` lines, `rows` lines tall (0: room for all).
std::unique_ptr<Box> MakeList(int entries, bool blankLine, int rows = 0) {
    auto box = std::make_unique<Box>(entries, blankLine);
    ReorderListBox& list = box->list;
    list.resize(160, rows > 0 ? rows * list.sizeHintForRow(0) + 2 * list.frameWidth() : 200);
    list.show();
    if (!QTest::qWaitForWindowExposed(&list)) {
        qWarning("list not exposed");
    }
    list.setFocus();
    return box;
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
    void MoveItemKeepsLineAndSelection();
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

    auto listBox = MakeList(3, true);
    ReorderListBox* list = &listBox->list;
    list->Select(selected);
    QSignalSpy spy(list, &ReorderListBox::SelChange);
    QTest::keyClick(list, Qt::Key(key), Qt::ShiftModifier);
    QCOMPARE(Lines(*listBox), lines);
    QCOMPARE(list->Selection(), selectedAfter);
    QCOMPARE(spy.count(), notifications);
}

void ReorderListBoxTest::OtherShiftKeysDoNothing() {
    auto listBox = MakeList(5, true);
    ReorderListBox* list = &listBox->list;
    list->Select(1);
    QSignalSpy spy(list, &ReorderListBox::SelChange);
    for (Qt::Key key :
         {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_End, Qt::Key_Home, Qt::Key_D, Qt::Key_Space}) {
        QTest::keyClick(list, key, Qt::ShiftModifier);
    }
    QCOMPARE(Lines(*listBox), QStringLiteral("abcde_"));
    QCOMPARE(list->Selection(), 1);
    QCOMPARE(spy.count(), 0);

    // A list without a blank line refuses them as well.
    auto plainBox = MakeList(4, false);
    ReorderListBox* plain = &plainBox->list;
    plain->Select(0);
    QTest::keyClick(plain, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(plain->Selection(), 0);
    // Its last line may move up, and Shift+Down on it does nothing.
    plain->Select(3);
    QTest::keyClick(plain, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(Lines(*plainBox), QStringLiteral("abcd"));
    QTest::keyClick(plain, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(Lines(*plainBox), QStringLiteral("abdc"));
    QCOMPARE(plain->Selection(), 2);
}

void ReorderListBoxTest::ReorderOffIsPlainList() {
    auto listBox = MakeList(3, false);
    ReorderListBox* list = &listBox->list;
    list->SetReorder(false);
    list->Select(1);
    QSignalSpy spy(list, &ReorderListBox::SelChange);

    QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(Lines(*listBox), QStringLiteral("abc"));
    QCOMPARE(list->Selection(), 2); // a plain list just moves the selection
    QCOMPARE(spy.count(), 1);

    // A drag from a to c selects c and moves nothing.
    QWidget* viewport = list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 0));
    MoveMouse(viewport, LineCentre(*list, 2));
    QVERIFY(!list->IsDragging());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 2));
    QCOMPARE(Lines(*listBox), QStringLiteral("abc"));
    QCOMPARE(list->Selection(), 2);
}

void ReorderListBoxTest::DragSwapsTwoEntries() {
    auto listBox = MakeList(2, true);
    ReorderListBox* list = &listBox->list;
    QWidget* viewport = list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 1));
    MoveMouse(viewport, LineCentre(*list, 0));
    QVERIFY(list->IsDragging());
    QVERIFY(QGuiApplication::overrideCursor() != nullptr);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::SizeVerCursor);
    // Grayed, and without its blank line, while dragging.
    QCOMPARE(list->palette().color(QPalette::Text),
             list->palette().color(QPalette::Disabled, QPalette::Text));
    QCOMPARE(Lines(*listBox), QStringLiteral("ba"));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 0));
    QVERIFY(!list->IsDragging());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(Lines(*listBox), QStringLiteral("ba_"));
    QCOMPARE(list->Selection(), 0);
}

void ReorderListBoxTest::DragBelowLastEntryStopsAboveBlankLine() {
    auto listBox = MakeList(3, true);
    ReorderListBox* list = &listBox->list;
    QWidget* viewport = list->viewport();
    QSignalSpy spy(list, &ReorderListBox::SelChange);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 0));
    QCOMPARE(spy.count(), 1);
    MoveMouse(viewport, LineCentre(*list, 1));
    QCOMPARE(Lines(*listBox), QStringLiteral("bac"));
    // Into the empty space below every line, still inside the list.
    const QPoint below(LineCentre(*list, 0).x(), viewport->height() - 4);
    MoveMouse(viewport, below);
    QCOMPARE(Lines(*listBox), QStringLiteral("bca"));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, below);
    QCOMPARE(Lines(*listBox), QStringLiteral("bca_"));
    QCOMPARE(list->Selection(), 2);
    QVERIFY(spy.count() >= 3); // the list reports each change of the selected line
}

void ReorderListBoxTest::DragInPlainReorderList() {
    auto listBox = MakeList(3, false);
    ReorderListBox* list = &listBox->list;
    QWidget* viewport = list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 2));
    MoveMouse(viewport, LineCentre(*list, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 0));
    QCOMPARE(Lines(*listBox), QStringLiteral("cab"));
    QCOMPARE(list->Selection(), 0);
}

void ReorderListBoxTest::SmallMoveIsAClick() {
    auto listBox = MakeList(3, true);
    ReorderListBox* list = &listBox->list;
    QWidget* viewport = list->viewport();
    const QPoint press = LineCentre(*list, 1);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, press);
    for (QPoint step : {QPoint(2, 2), QPoint(-2, -2), QPoint(2, -2), QPoint(0, 1)}) {
        MoveMouse(viewport, press + step);
        QVERIFY(!list->IsDragging());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, press);
    QCOMPARE(Lines(*listBox), QStringLiteral("abc_"));
    QCOMPARE(list->Selection(), 1);

    // Three pixels away the drag starts, even within the same line.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, press);
    MoveMouse(viewport, press + QPoint(3, 0));
    QVERIFY(list->IsDragging());
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, press);
    QCOMPARE(Lines(*listBox), QStringLiteral("abc_"));
}

void ReorderListBoxTest::OneEntryCannotBeDragged() {
    auto listBox = MakeList(1, true);
    ReorderListBox* list = &listBox->list;
    QWidget* viewport = list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 0));
    MoveMouse(viewport, LineCentre(*list, 1));
    QVERIFY(!list->IsDragging());
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 1));
    QCOMPARE(Lines(*listBox), QStringLiteral("a_"));
    QCOMPARE(list->Selection(), 1); // plain tracking selected the blank line
}

void ReorderListBoxTest::BlankLineCannotBePickedUp() {
    auto listBox = MakeList(3, true);
    ReorderListBox* list = &listBox->list;
    QWidget* viewport = list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 3));
    MoveMouse(viewport, LineCentre(*list, 0));
    QVERIFY(!list->IsDragging());
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 0));
    QCOMPARE(Lines(*listBox), QStringLiteral("abc_"));
}

void ReorderListBoxTest::AutoScrollWhileDraggingOutside() {
    auto box = MakeList(8, true, 3);
    ReorderListBox* list = &box->list;
    QWidget* viewport = list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, LineCentre(*list, 0));
    MoveMouse(viewport, QPoint(LineCentre(*list, 0).x(), viewport->height() + 20));
    QVERIFY(list->IsDragging());
    // The list keeps scrolling and carrying the line down while the pointer stays below it.
    QTRY_COMPARE_WITH_TIMEOUT(list->Selection(), 7, 5000);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier,
                        QPoint(LineCentre(*list, 0).x(), viewport->height() + 20));
    QCOMPARE(Lines(*box), QStringLiteral("bcdefgha_"));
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
    auto box = MakeList(entries, true, scrolling ? 3 : entries + 3);
    ReorderListBox* list = &box->list;
    list->Select(0);
    QSignalSpy spy(list, &ReorderListBox::SelChange);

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
    QCOMPARE(list->currentIndex().row(), at);
    QVERIFY(list->selectionModel()->isRowSelected(at, QModelIndex()));
    // The blank line is back in sight, last.
    QVERIFY(!list->isRowHidden(list->Count() - 1));
    QCOMPARE(Lines(*box).back(), QLatin1Char('_'));
    if (!scrolling) {
        QCOMPARE(Lines(*box), QStringLiteral("bcda_"));
    }
    // The list told its dialog about every change of the selected line it made.
    const int notified = static_cast<int>(spy.count());
    QTest::keyClick(list, Qt::Key_Up, Qt::ShiftModifier);
    if (scrolling) {
        // Dropped somewhere after the third line: the keys move "a" up by one.
        QCOMPARE(list->Text(at - 1), QStringLiteral("a"));
        QCOMPARE(list->Selection(), at - 1);
    } else {
        QCOMPARE(Lines(*box), afterShiftUp);
        QCOMPARE(list->Selection(), 2);
    }
    QCOMPARE(spy.count(), notified + 1);
}

// The model moves a line with what it carries, and the selection goes with the line.
void ReorderListBoxTest::MoveItemKeepsLineAndSelection() {
    Box box(4, false);
    box.list.Select(0);
    QCOMPARE(box.list.MoveItem(0, 3), 3);
    QCOMPARE(Lines(box), QStringLiteral("bcda"));
    QCOMPARE(box.list.Selection(), 3);
    QCOMPARE(box.list.MoveItem(3, 1), 1);
    QCOMPARE(Lines(box), QStringLiteral("bacd"));
    QCOMPARE(box.list.Selection(), 1);
    QCOMPARE(box.list.Text(9), QString());
    QCOMPARE(box.list.property("controlId").toInt(), 910);
}

// Moves at both ends of four lines, alone or above a blank line: a position that holds no
// movable line is refused and changes nothing; a target past the end puts the line last, above
// the blank line.
void ReorderListBoxTest::MoveItemBounds_data() {
    QTest::addColumn<bool>("blankLine");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("lines");
    for (const bool blank : {false, true}) {
        const auto row = [blank](const char* name) {
            return &QTest::addRow("%s%s", name, blank ? ", blank line" : "");
        };
        const QString tail = blank ? QStringLiteral("_") : QString();
        *row("first to last") << blank << 0 << 3 << 3 << "bcda" + tail;
        *row("last to first") << blank << 3 << 0 << 0 << "dabc" + tail;
        *row("last onto itself") << blank << 3 << 3 << 3 << "abcd" + tail;
        *row("one past the last") << blank << 4 << 0 << -1 << "abcd" + tail;
        *row("far past the last") << blank << 9 << 1 << -1 << "abcd" + tail;
        *row("before the first") << blank << -1 << 2 << -1 << "abcd" + tail;
        *row("to one past the last") << blank << 1 << 4 << 3 << "acdb" + tail;
        *row("to far past the last") << blank << 1 << 9 << 3 << "acdb" + tail;
        *row("to before the first") << blank << 2 << -1 << 0 << "cabd" + tail;
    }
}

void ReorderListBoxTest::MoveItemBounds() {
    QFETCH(bool, blankLine);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, result);
    QFETCH(QString, lines);
    Box box(4, blankLine);
    QCOMPARE(box.list.MoveItem(from, to), result);
    QCOMPARE(Lines(box), lines);
    QCOMPARE(box.list.Count(), blankLine ? 5 : 4);
}

QTEST_MAIN(ReorderListBoxTest)
#include "reorder_listbox_test.moc"
