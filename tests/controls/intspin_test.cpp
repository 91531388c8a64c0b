// IntSpin as a widget: typing, pasting, clamping, stepping with the arrows (with a fake clock
// for auto-repeat), swapped buttons, its geometry with and without the 3-D look, its painting
// and the check the dialog runs before it closes.
#include "controls/draw3d.h"
#include "controls/intspin.h"
#include "controls/look3d.h"
#include "fake_ui_helpers.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <set>
#include <utility>

using namespace qs;

namespace {

// Each test builds one of these. It holds the fake UI services (beeps, messages, swapped buttons),
// a shown dialog owning the spin, and the clock value now that the spin reads. Members are
// destroyed in reverse order, so the dialog and its spin go before ui.
struct Fixture {
    test::FakeUi ui;
    std::unique_ptr<QDialog> dialog = std::make_unique<QDialog>();
    IntSpin* spin = nullptr; // owned by the dialog
    // The press in the auto-repeat test happens at 1000. Its first repeat is due at 1300, then
    // every 50.
    std::int64_t now = 1000;

    Fixture(std::int32_t minimum, std::int32_t maximum, std::int32_t step, std::int32_t initial) {
        spin = new IntSpin(dialog.get(), 905, minimum, maximum, step, initial);
        spin->setGeometry(10, 10, 80, 20);
        // The lambda captures this, so the fixture must stay in place while the spin can still
        // read the clock.
        spin->SetClock([this] { return now; });
        dialog->resize(200, 100);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }

    IntSpinEdit* Edit() const { return spin->Edit(); }

    // Each character goes to the edit as a key press, so it passes through the same check as real
    // typing.
    void Type(const QString& keys) { QTest::keyClicks(spin->Edit(), keys); }

    // setText skips the character check, which lets tests plant text the field would refuse.
    // selectAll makes the next typing or paste replace all of it.
    void Replace(const QString& text) {
        spin->Edit()->setText(text);
        spin->Edit()->selectAll();
    }

    QPoint Centre(IntSpin::Part part) const { return spin->ArrowPartRect(part).center(); }

    // The event goes straight to the spin with held as the button state. This moves the pointer on
    // or off an arrow during tracking, or, with NoButton, stands in for a release that was lost.
    void Move(const QPoint& at, Qt::MouseButtons held) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(spin->mapToGlobal(at)),
                         Qt::NoButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(spin, &move);
    }
};

// Returns a set of coordinates, so comparing sets checks both that every expected pixel is painted
// and that no other pixel has the colour.
std::set<std::pair<int, int>> PixelsOf(const QImage& image, const QColor& color) {
    std::set<std::pair<int, int>> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

} // namespace

class IntSpinTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test, so a loaded 3-D look cannot change the geometry seen by later tests.
    void cleanup() {
        Unload3dLook();
        Set3dLookLibrary(QString());
    }

    void identity() {
        Fixture f(0, 9999, 1, 3);
        QCOMPARE(f.spin->objectName(), QStringLiteral("ORV_INTSPIN"));
        QCOMPARE(f.spin->property("controlId").toInt(), 905);
        QCOMPARE(f.Edit()->property("controlId").toInt(), IntSpin::kEditId);
        QCOMPARE(f.Edit()->maxLength(), 11);
        QCOMPARE(f.Edit()->text(), QStringLiteral("3"));
    }

    void typing_data() {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
        // Each refused character beeps once and is dropped; the rest are kept in order. A minus is
        // taken only as the first character, and only when the minimum is negative.
        QTest::newRow("digits") << 0 << "123"
                                << "123" << 0;
        QTest::newRow("a letter beeps") << 0 << "12a3"
                                        << "123" << 1;
        QTest::newRow("blank and plus beep") << 0 << "1 +2"
                                             << "12" << 2;
        QTest::newRow("minus refused at minimum 0") << 0 << "-5"
                                                    << "5" << 1;
        QTest::newRow("minus first at minimum -10") << -10 << "-5"
                                                    << "-5" << 0;
        QTest::newRow("minus only once") << -10 << "--5"
                                         << "-5" << 1;
        QTest::newRow("minus not after a digit") << -10 << "5-"
                                                 << "5" << 1;
    }

    void typing() {
        QFETCH(int, minimum);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(int, beeps);
        Fixture f(minimum, 9999, 1, 0);
        // Clears the initial "0", so the typed keys are the whole text.
        f.Replace(QString());
        f.Type(keys);
        QCOMPARE(f.Edit()->text(), text);
        QCOMPARE(f.ui.beeps, beeps);
    }

    void keysWithoutCharactersPass() {
        Fixture f(0, 9999, 1, 0);
        f.Replace(QStringLiteral("123"));
        // Keys with no character are not filtered. "123": Home, then Delete removes "1"; End, then
        // Backspace removes "3", leaving "2".
        QTest::keyClick(f.Edit(), Qt::Key_Home);
        QTest::keyClick(f.Edit(), Qt::Key_Delete);
        QTest::keyClick(f.Edit(), Qt::Key_End);
        QTest::keyClick(f.Edit(), Qt::Key_Backspace);
        QCOMPARE(f.Edit()->text(), QStringLiteral("2"));
        QCOMPARE(f.ui.beeps, 0);
    }

    // Ctrl+V, Ctrl+C and Ctrl+X type control characters, which the field refuses.
    void controlCharactersBeep() {
        Fixture f(0, 9999, 1, 0);
        // The clipboard holds "77", so a paste that got through would show in the text.
        QGuiApplication::clipboard()->setText(QStringLiteral("77"));
        f.Replace(QStringLiteral("12"));
        QTest::keyClick(f.Edit(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(f.Edit(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(f.Edit()->text(), QStringLiteral("12"));
        QCOMPARE(f.ui.beeps, 2);
    }

    // Every way of pasting: Shift+Insert, a keyboard's Paste key and the right-click menu.
    void pastingGoesThroughTheCheck_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("beeps");
        // Each of the three ways yields the same five rows. The pasted result must be a number
        // within 0..9999, or it is refused with one beep and the text is unchanged.
        for (const char* way : {"Shift+Insert", "Paste key", "menu"}) {
            const QString w = QString::fromLatin1(way);
            QTest::addRow("%s: 12 into empty", way) << w << ""
                                                    << "12"
                                                    << "12" << 0;
            QTest::addRow("%s: 12a refused", way) << w << ""
                                                  << "12a"
                                                  << "" << 1;
            // Replace selected "0", so "x9y" would replace it; the refusal leaves "0" in place.
            QTest::addRow("%s: x9y refused", way) << w << "0"
                                                  << "x9y"
                                                  << "0" << 1;
            QTest::addRow("%s: out of range refused", way) << w << ""
                                                           << "10000"
                                                           << "" << 1;
            QTest::addRow("%s: over the selection", way) << w << "5"
                                                         << "42"
                                                         << "42" << 0;
        }
    }

    void pastingGoesThroughTheCheck() {
        QFETCH(QString, way);
        QFETCH(QString, before);
        QFETCH(QString, clip);
        QFETCH(QString, after);
        QFETCH(int, beeps);
        Fixture f(0, 9999, 1, 0);
        f.Replace(before);
        QGuiApplication::clipboard()->setText(clip);
        if (way == QLatin1String("Shift+Insert")) {
            QTest::keyClick(f.Edit(), Qt::Key_Insert, Qt::ShiftModifier);
        } else if (way == QLatin1String("Paste key")) {
            // The Paste key has no text, so it is sent as a raw key press.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Paste, Qt::NoModifier);
            QCoreApplication::sendEvent(f.Edit(), &press);
        } else {
            // The menu is never shown: its paste action is found by object name and triggered
            // directly.
            const std::unique_ptr<QMenu> menu = f.Edit()->MakeContextMenu();
            QAction* paste = menu->findChild<QAction*>(QStringLiteral("paste"));
            QVERIFY(paste != nullptr);
            QVERIFY(paste->isEnabled());
            paste->trigger();
        }
        QCOMPARE(f.Edit()->text(), after);
        QCOMPARE(f.ui.beeps, beeps);
    }

    // The right-click menu offers what the field does, with the keys the field takes; none of
    // them is a Ctrl+letter, which the field refuses.
    void contextMenuOffersWhatTheFieldDoes() {
        Fixture f(0, 9999, 1, 0);
        f.Replace(QStringLiteral("12"));
        QGuiApplication::clipboard()->setText(QStringLiteral("3"));
        const std::unique_ptr<QMenu> menu = f.Edit()->MakeContextMenu();
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                texts << action->text();
            }
        }
        // The part after the tab is the shortcut text shown in the menu.
        QCOMPARE(texts, QStringList({"Cu&t\tShift+Del", "&Copy\tCtrl+Ins", "&Paste\tShift+Ins",
                                     "&Delete\tDel", "Select &All"}));
        // Each key named there does what the menu item does.
        QTest::keyClick(f.Edit(), Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
        QTest::keyClick(f.Edit(), Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(f.Edit()->text(), QString());
        QTest::keyClick(f.Edit(), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(f.Edit()->text(), QStringLiteral("12"));
        QCOMPARE(f.ui.beeps, 0);
        // With nothing selected, cut, copy and delete are grayed.
        f.Edit()->deselect();
        const std::unique_ptr<QMenu> plain = f.Edit()->MakeContextMenu();
        // The actions are found by object name; paste is not checked here, since the clipboard
        // still holds text.
        for (const char* name : {"cut", "copy", "delete"}) {
            QVERIFY(!plain->findChild<QAction*>(QString::fromLatin1(name))->isEnabled());
        }
    }

    void setValueClamps_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("inside") << 42 << "42";
        QTest::newRow("above the maximum") << 20000 << "9999";
        QTest::newRow("below the minimum") << -5 << "0";
    }

    void setValueClamps() {
        QFETCH(int, value);
        QFETCH(QString, text);
        Fixture f(0, 9999, 1, 7);
        // Out-of-range values are clamped to 0..9999, and the result is still valid.
        f.spin->SetValue(value);
        QCOMPARE(f.Edit()->text(), text);
        QVERIFY(f.spin->IsValid());
    }

    void maximumBelowMinimumIsRaised() {
        // The maximum 1 is raised to the minimum 5, and the initial 0 is clamped up to 5.
        Fixture f(5, 1, 1, 0);
        QCOMPARE(f.spin->Minimum(), 5);
        QCOMPARE(f.spin->Maximum(), 5);
        QCOMPARE(f.Edit()->text(), QStringLiteral("5"));
    }

    // The text is rewritten only when the value differs or the text is not a number.
    void setValueRewritesOnlyWhenNeeded() {
        Fixture f(0, 9999, 1, 0);
        // The leading blank keeps " 7" from being the text SetValue(7) would write. The test
        // expects it left as it is, with no textChanged, because the value already matches.
        f.Replace(QStringLiteral(" 7"));
        QSignalSpy changes(f.spin, &IntSpin::textChanged);
        f.spin->SetValue(7);
        QCOMPARE(f.Edit()->text(), QStringLiteral(" 7"));
        QCOMPARE(changes.count(), 0);
        // "x" is not a number, so SetValue(0) writes "0" even though GetValue of such text is also
        // 0.
        f.Replace(QStringLiteral("x"));
        f.spin->SetValue(0);
        QCOMPARE(f.Edit()->text(), QStringLiteral("0"));
    }

    void getValueOfInvalidTextIsZero() {
        Fixture f(0, 9999, 1, 12);
        // Trailing junk makes the whole text invalid, so GetValue gives 0 rather than 1.
        f.Replace(QStringLiteral("1x"));
        QCOMPARE(f.spin->GetValue(), 0);
        QVERIFY(f.Edit()->Invalid());
        QVERIFY(!f.spin->IsValid());
    }

    void arrowGeometry_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("arrows");
        QTest::addColumn<QRect>("upper");
        QTest::addColumn<QRect>("lower");
        // 60 x 20: right 59, bottom 19, left 59 - 11 = 48, odd width -> 49.
        QTest::newRow("60 x 20") << QSize(60, 20) << RectFromEdges(49, 1, 59, 19)
                                 << RectFromEdges(49, 1, 59, 10) << RectFromEdges(49, 10, 59, 19);
        // 80 x 14: right 79, bottom 13, left 79 - 7 = 72, odd width -> 73.
        QTest::newRow("80 x 14") << QSize(80, 14) << RectFromEdges(73, 1, 79, 13)
                                 << RectFromEdges(73, 1, 79, 7) << RectFromEdges(73, 7, 79, 13);
        // 50 x 22: right 49, bottom 21, left 49 - 12 = 37, already an even width.
        QTest::newRow("50 x 22") << QSize(50, 22) << RectFromEdges(37, 1, 49, 21)
                                 << RectFromEdges(37, 1, 49, 11) << RectFromEdges(37, 11, 49, 21);
    }

    void arrowGeometry() {
        QFETCH(QSize, size);
        QFETCH(QRect, arrows);
        QFETCH(QRect, upper);
        QFETCH(QRect, lower);
        Fixture f(0, 9999, 1, 0);
        // The upper and lower parts meet at the middle value, 10 for a height of 20, and must have
        // equal heights.
        f.spin->resize(size);
        QCOMPARE(f.spin->ArrowRect(), arrows);
        QCOMPARE(f.spin->ArrowPartRect(IntSpin::kUpper), upper);
        QCOMPARE(f.spin->ArrowPartRect(IntSpin::kLower), lower);
        QCOMPARE(upper.height(), lower.height());
        // Plain look: the edit takes the control's left part, from its top-left corner.
        QCOMPARE(f.Edit()->geometry(), QRect(0, 0, arrows.x(), size.height()));
    }

    void oddHeightIsMadeEven_data() {
        QTest::addColumn<int>("laidOut");
        QTest::addColumn<int>("height");
        QTest::newRow("15 becomes 14") << 15 << 14;
        QTest::newRow("14 stays") << 14 << 14;
        QTest::newRow("21 becomes 20") << 21 << 20;
    }

    void oddHeightIsMadeEven() {
        QFETCH(int, laidOut);
        QFETCH(int, height);
        Fixture f(0, 9999, 1, 0);
        // Only the height changes: an odd height is cut by one, while the position and width stay
        // as given.
        f.spin->setGeometry(5, 6, 70, laidOut);
        QCOMPARE(f.spin->geometry(), QRect(5, 6, 70, height));
    }

    void editSitsInsideTheFrameWithTheLook() {
        // FAKE_LOOK_DIR is set by the build. With this library, Load3dLook is expected to succeed;
        // cleanup unloads it.
        Set3dLookLibrary(QStringLiteral(FAKE_LOOK_DIR "/fake_look_accept/libORV3D.so"));
        QVERIFY(Load3dLook());
        Fixture f(0, 9999, 1, 0);
        f.spin->resize(60, 20);
        const QRect a = f.spin->ArrowRect();
        // With the look, the edit is inset by one pixel from the top-left, and its width is a.x()
        // - 3.
        QCOMPARE(f.Edit()->geometry(), QRect(1, 1, a.x() - 3, BottomEdge(a) - 1));
    }

    // An empty field steps from 0; the result is clamped and selected.
    void stepping_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("after");
        // Step 1000 with range 0..99999999. An empty or invalid text steps from 0. Down from 0
        // gives -1000, which is clamped to 0, and 99999500 + 1000 is clamped to 99999999.
        QTest::newRow("empty, up") << "" << int(IntSpin::kUpper) << "1000";
        QTest::newRow("empty, down") << "" << int(IntSpin::kLower) << "0";
        QTest::newRow("up to the maximum") << "99999500" << int(IntSpin::kUpper) << "99999999";
        QTest::newRow("down") << "2500" << int(IntSpin::kLower) << "1500";
        QTest::newRow("invalid text steps from 0") << "abc" << int(IntSpin::kUpper) << "1000";
    }

    void stepping() {
        QFETCH(QString, text);
        QFETCH(int, part);
        QFETCH(QString, after);
        Fixture f(0, 99999999, 1000, 0);
        f.Replace(text);
        QSignalSpy changes(f.spin, &IntSpin::textChanged);
        const auto which = static_cast<IntSpin::Part>(part);
        // The step happens on the press itself; the release only ends the tracking.
        QTest::mousePress(f.spin, Qt::LeftButton, {}, f.Centre(which));
        QCOMPARE(f.spin->PressedPart(), which);
        QTest::mouseRelease(f.spin, Qt::LeftButton, {}, f.Centre(which));
        QCOMPARE(f.spin->PressedPart(), IntSpin::kNone);
        QCOMPARE(f.Edit()->text(), after);
        QCOMPARE(f.Edit()->selectedText(), after);
        QVERIFY(changes.count() <= 1);
        // Stepping changes the text at most once. A row whose text already equals the result must
        // cause no change.
        QCOMPARE(changes.count(), text == after ? 0 : 1);
    }

    void clickOutsideTheArrowsDoesNotStep() {
        Fixture f(0, 9999, 1, 5);
        // (2, 2) lies in the edit, away from the arrows, so the press starts no tracking.
        QTest::mousePress(f.spin, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(f.spin->PressedPart(), IntSpin::kNone);
        QTest::mouseRelease(f.spin, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(f.Edit()->text(), QStringLiteral("5"));
    }

    void autoRepeatFollowsTheClockAndThePointer() {
        Fixture f(0, 9999, 1, 0);
        const QPoint on = f.Centre(IntSpin::kUpper);
        const QPoint off = f.Centre(IntSpin::kLower);
        auto value = [&] { return f.Edit()->text().toInt(); };
        QTest::mousePress(f.spin, Qt::LeftButton, {}, on);
        QCOMPARE(value(), 1); // one step at once
        struct Pass {
            std::int64_t at;
            int expected;
        };
        for (const Pass& pass :
             {Pass{1299, 1}, Pass{1300, 2}, Pass{1349, 2}, Pass{1350, 3}, Pass{1400, 4}}) {
            f.now = pass.at;
            f.spin->PollTracking();
            QCOMPARE(value(), pass.expected);
        }
        // Off the arrow: shown released, no steps while the timer runs on.
        f.Move(off, Qt::LeftButton);
        QCOMPARE(f.spin->PressedPart(), IntSpin::kNone);
        // The due times 1450 and 1500 pass while the pointer is off the arrow, and they give no
        // steps.
        f.now = 1450;
        f.spin->PollTracking();
        f.now = 1500;
        f.spin->PollTracking();
        QCOMPARE(value(), 4);
        // Back on it: pressed again, stepping resumes at the next due time.
        f.Move(on, Qt::LeftButton);
        QCOMPARE(f.spin->PressedPart(), IntSpin::kUpper);
        // Due times stay on the 50 grid from 1300, so nothing happens at 1549, and 1550 steps
        // once.
        f.now = 1549;
        f.spin->PollTracking();
        QCOMPARE(value(), 4);
        f.now = 1550;
        f.spin->PollTracking();
        QCOMPARE(value(), 5);
        QTest::mouseRelease(f.spin, Qt::LeftButton, {}, on);
        // After the release, even a far later poll must not step.
        f.now = 5000;
        f.spin->PollTracking();
        QCOMPARE(value(), 5);
        QCOMPARE(f.spin->PressedPart(), IntSpin::kNone);
    }

    // A move without the button held, or hiding the control, ends a tracking whose release
    // never arrived.
    void trackingEndsWithoutItsRelease() {
        Fixture f(0, 9999, 1, 0);
        const QPoint on = f.Centre(IntSpin::kUpper);
        QTest::mousePress(f.spin, Qt::LeftButton, {}, on);
        // A move reporting no held button ends the tracking, so the poll 1000 later adds no step.
        f.Move(on, Qt::NoButton);
        QCOMPARE(f.spin->PressedPart(), IntSpin::kNone);
        f.now += 1000;
        f.spin->PollTracking();
        QCOMPARE(f.Edit()->text(), QStringLiteral("1"));
        QTest::mouseRelease(f.spin, Qt::LeftButton, {}, on);

        // A new press starts tracking again and steps at once. Hiding the spin must then end it,
        // as the missing release did.
        QTest::mousePress(f.spin, Qt::LeftButton, {}, on);
        QCOMPARE(f.Edit()->text(), QStringLiteral("2"));
        f.spin->hide();
        f.now += 1000;
        f.spin->PollTracking();
        QCOMPARE(f.Edit()->text(), QStringLiteral("2"));
        QCOMPARE(f.spin->PressedPart(), IntSpin::kNone);
        QTest::mouseRelease(f.spin, Qt::LeftButton, {}, on);
    }

    void swappedButtonsFollowTheRightButton() {
        Fixture f(0, 9999, 1, 0);
        f.ui.swapped = true;
        const QPoint on = f.Centre(IntSpin::kUpper);
        // With the buttons swapped, the left button does nothing on the arrows.
        QTest::mousePress(f.spin, Qt::LeftButton, {}, on);
        QTest::mouseRelease(f.spin, Qt::LeftButton, {}, on);
        QCOMPARE(f.Edit()->text(), QStringLiteral("0"));
        QTest::mousePress(f.spin, Qt::RightButton, {}, on);
        QCOMPARE(f.Edit()->text(), QStringLiteral("1"));
        // The left button's release does not end the tracking of the right one.
        QTest::mouseRelease(f.spin, Qt::LeftButton, {}, on);
        // The right press was at 1000, so at 1300 the first repeat is due and steps to 2.
        f.now += 300;
        f.spin->PollTracking();
        QCOMPARE(f.Edit()->text(), QStringLiteral("2"));
        QTest::mouseRelease(f.spin, Qt::RightButton, {}, on);
        QCOMPARE(f.spin->PressedPart(), IntSpin::kNone);
    }

    void closingCheck_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("closes");
        QTest::newRow("in range") << "9999" << true;
        QTest::newRow("above") << "10000" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("lone minus") << "-" << false;
    }

    void closingCheck() {
        QFETCH(QString, text);
        QFETCH(bool, closes);
        Fixture f(0, 9999, 1, 0);
        auto* other = new QLineEdit(f.dialog.get()); // owned by the dialog
        other->move(0, 50);
        other->show();
        // The dialog must be the active window, or the focus moves below would not take effect.
        f.dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
        f.Edit()->setText(text);
        // Focus moves away from the spin, as when the user leaves the field, so the check has to
        // bring it back.
        other->setFocus();
        QCOMPARE(f.spin->CanClose(), closes);
        QCOMPARE(IntSpinsCanClose(f.dialog.get()), closes);
        if (closes) {
            QCOMPARE(f.ui.messages.size(), qsizetype{0});
            return;
        }
        // CanClose and IntSpinsCanClose each refuse once and each show a message, hence two.
        QCOMPARE(f.ui.messages.size(), qsizetype{2});
        const MessageRequest& shown = f.ui.messages.front();
        QCOMPARE(shown.text, QStringLiteral("Entry must be within the range of 0 to 9999."));
        QCOMPARE(shown.icon, MsgIcon::Warning);
        QCOMPARE(shown.buttons, MsgButtons::Ok);
        QVERIFY(shown.caption.isEmpty());
        QCOMPARE(f.ui.messages.front().parent, static_cast<QWidget*>(f.Edit()));
        // The whole text is selected while the message is shown, and afterwards focus is back in
        // the spin's edit.
        QCOMPARE(f.ui.messages.front().selectedWhileShown, text);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.Edit()));
    }

    void dialogCheckStopsAtTheFirstRefusal() {
        Fixture f(0, 9999, 1, 0);
        auto* second = new IntSpin(f.dialog.get(), 906, 0, 10, 1, 0); // owned by the dialog
        second->Edit()->setText(QStringLiteral("11"));
        auto* third = new IntSpin(f.dialog.get(), 907, -5, 5, 1, 0);
        third->Edit()->setText(QString());
        // The first spin is valid. The second refuses "11", and the single message names its
        // range, so the third spin, whose empty text would also be refused, shows no message.
        QVERIFY(!IntSpinsCanClose(f.dialog.get()));
        QCOMPARE(f.ui.messages.size(), qsizetype{1});
        QCOMPARE(f.ui.messages.front().text,
                 QStringLiteral("Entry must be within the range of 0 to 10."));
    }

    void editNotificationsComeFromTheSpin() {
        Fixture f(0, 9999, 1, 0);
        QSignalSpy changed(f.spin, &IntSpin::textChanged);
        QSignalSpy edited(f.spin, &IntSpin::textEdited);
        f.Replace(QString());
        f.Type(QStringLiteral("4"));
        // Both clearing and typing change the text. Only the typed key counts as an edit, because
        // setText is not one.
        QVERIFY(changed.count() >= 2);
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.front().front().toString(), QStringLiteral("4"));
    }

    // The arrows painted with the palette's button colours; the pressed one flat, its
    // triangle moved one pixel right and down.
    void arrowButtonPixels_data() {
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<QList<QPoint>>("rows"); // per row: (first x, last x), from y = 2
        // 10 x 9: inner (2, 2, 7, 6), h 4, w 5 < 7: base 5, height 3, centred c = 0.
        QTest::newRow("up") << true << false << QList<QPoint>{{4, 4}, {3, 5}, {2, 6}, {-1, -1}};
        QTest::newRow("down") << false << false << QList<QPoint>{{-1, -1}, {2, 6}, {3, 5}, {4, 4}};
        QTest::newRow("up pressed")
            << true << true << QList<QPoint>{{-1, -1}, {5, 5}, {4, 6}, {3, 7}};
    }

    void arrowButtonPixels() {
        QFETCH(bool, up);
        QFETCH(bool, pressed);
        QFETCH(QList<QPoint>, rows);
        const QPalette pal = test::DistinctPalette();
        QImage image(10, 9, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            DrawArrowButton(painter, QRect(0, 0, 10, 9), up, pressed, pal);
        }
        std::set<std::pair<int, int>> want;
        for (int i = 0; i < rows.size(); ++i) {
            // A row given as (-1, -1) has no triangle pixels; the x() >= 0 test skips it.
            for (int x = rows[i].x(); rows[i].x() >= 0 && x <= rows[i].y(); ++x) {
                want.insert({x, 2 + i});
            }
        }
        QVERIFY(PixelsOf(image, pal.color(QPalette::ButtonText)) == want);
        // The top-left pixel is light when raised and dark when pressed. The bottom-right pixel is
        // dark when raised and the face colour when pressed.
        QCOMPARE(image.pixelColor(0, 0),
                 pressed ? pal.color(QPalette::Dark) : pal.color(QPalette::Light));
        QCOMPARE(image.pixelColor(9, 8),
                 pressed ? pal.color(QPalette::Button) : pal.color(QPalette::Dark));
    }

    void paintsFrameAndArrows() {
        Fixture f(0, 9999, 1, 0);
        f.spin->resize(60, 20);
        const QPalette pal = test::DistinctPalette();
        f.spin->setPalette(pal);
        QImage image(60, 20, QImage::Format_RGB32);
        image.fill(Qt::black);
        // The spin is painted straight into the image; no window pixels are grabbed.
        f.spin->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        const QRect a = f.spin->ArrowRect();
        // The arrow area's outline one pixel outside it.
        QCOMPARE(image.pixelColor(a.x() - 1, 0), pal.color(QPalette::WindowText));
        QCOMPARE(image.pixelColor(59, 19), pal.color(QPalette::WindowText));
        // Each arrow part's top-left pixel is on its light edge, as both parts are raised.
        QCOMPARE(image.pixelColor(a.x(), a.y()), pal.color(QPalette::Light));
        const QRect lower = f.spin->ArrowPartRect(IntSpin::kLower);
        QCOMPARE(image.pixelColor(lower.x(), lower.y()), pal.color(QPalette::Light));
    }
};

QTEST_MAIN(IntSpinTest)
#include "intspin_test.moc"
