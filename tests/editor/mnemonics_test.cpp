// Every mnemonic of every dialog, pressed as the user presses it (Alt and the underlined letter)
// on the real dialog: where the focus goes and what the control does. One table; a second check
// proves the table names every mnemonic the dialogs show, each letter once per dialog.
#include "controls/intspin.h"
#include "dialog_helpers.h"
#include "editor/command_ids.h"
#include "editor/lists/list_dialogs.h"
#include "editor_helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace qs;

namespace {

// What the mnemonic must do to its control.
enum class Effect {
    Focus,  // the control (or the field inside it) takes the focus, nothing else changes
    Toggle, // a check box takes the focus and changes its state
    Select, // a radio button takes the focus and is checked
    Press,  // a push button is pressed
};

struct MnemonicCase {
    const char* dialog;
    char letter;
    Effect effect;
    int control;
};

constexpr int kName = ListControl::kName;
constexpr int kList = ListControl::kList;

// Every mnemonic of every dialog. In the settings fixture below Bitmap (110) and the ANSI font
// (130) are the checked radio buttons, so their groups' mnemonics lead there; in Files the
// checked copy rule is "Copy if newer" (420).
const MnemonicCase kCases[] = {
    {"Background", 'B', Effect::Focus, 110},
    {"Background", 'A', Effect::Focus, 140},
    {"ReadMe Viewer", 'F', Effect::Focus, 100},
    {"ReadMe Viewer", 'O', Effect::Focus, 130},
    {"ReadMe Viewer", 'R', Effect::Toggle, 150},
    {"ReadMe Viewer", 'D', Effect::Toggle, 160},
    {"Branding", 'S', Effect::Toggle, 100},
    {"Branding", 'D', Effect::Toggle, 110},
    {"Branding", 'F', Effect::Focus, 120},
    {"Branding", 'E', Effect::Focus, 130},
    {"Custom Processing", 'D', Effect::Focus, 100},
    {"Custom Processing", 'R', Effect::Toggle, 110},
    {"Custom Processing", 'P', Effect::Focus, 120},
    {"Disk Labels", 'D', Effect::Focus, kList},
    {"Disk Labels", 'L', Effect::Focus, kName},
    {"Disk Labels", 'C', Effect::Press, ListControl::kClose},
    {"Components", 'T', Effect::Focus, kList},
    {"Components", 'M', Effect::Focus, kName},
    {"Components", 'I', Effect::Press, ListControl::kInsert},
    {"Components", 'D', Effect::Press, ListControl::kDelete},
    {"Components", 'C', Effect::Press, ListControl::kClose},
    {"Files", 'F', Effect::Focus, kList},
    {"Files", 'I', Effect::Focus, kName},
    {"Files", 'Z', Effect::Focus, FilesDialog::kSize},
    {"Files", 'O', Effect::Focus, FilesDialog::kOverhead},
    {"Files", 'A', Effect::Toggle, FilesDialog::kArchive},
    {"Files", 'M', Effect::Focus, FilesDialog::kComponent},
    {"Files", 'V', Effect::Focus, FilesDialog::kCopyRuleFirst + 20},
    {"Files", 'T', Effect::Focus, FilesDialog::kFileTypeFirst},
    {"Files", 'D', Effect::Press, ListControl::kDelete},
    {"Files", 'C', Effect::Press, ListControl::kClose},
    {"INI Items", 'T', Effect::Focus, kList},
    {"INI Items", 'N', Effect::Focus, kName},
    {"INI Items", 'O', Effect::Focus, IniItemsDialog::kComponent},
    {"INI Items", 'F', Effect::Focus, IniItemsDialog::kIniFile},
    {"INI Items", 'S', Effect::Focus, IniItemsDialog::kSection},
    {"INI Items", 'K', Effect::Focus, IniItemsDialog::kKeyword},
    {"INI Items", 'V', Effect::Focus, IniItemsDialog::kValue},
    {"INI Items", 'I', Effect::Press, ListControl::kInsert},
    {"INI Items", 'D', Effect::Press, ListControl::kDelete},
    {"INI Items", 'C', Effect::Press, ListControl::kClose},
    {"PM Items", 'T', Effect::Focus, kList},
    {"PM Items", 'P', Effect::Focus, kName},
    {"PM Items", 'O', Effect::Focus, PmItemsDialog::kComponent},
    {"PM Items", 'A', Effect::Focus, PmItemsDialog::kCommand},
    {"PM Items", 'R', Effect::Focus, PmItemsDialog::kDirectory},
    {"PM Items", 'N', Effect::Focus, PmItemsDialog::kIconFile},
    {"PM Items", 'X', Effect::Focus, PmItemsDialog::kIconIndex},
    {"PM Items", 'I', Effect::Press, ListControl::kInsert},
    {"PM Items", 'D', Effect::Press, ListControl::kDelete},
    {"PM Items", 'C', Effect::Press, ListControl::kClose},
    {"Scan Disks", 'N', Effect::Select, 100},
    {"Scan Disks", 'D', Effect::Select, 110},
    {"Scan Disks", 'U', Effect::Select, 120},
    {"Scan Disks", 'X', Effect::Toggle, 200},
    {"Insert Disk", 'L', Effect::Focus, 100},
    {"Insert Disk", 'S', Effect::Press, 1},
    {"Insert Disk", 'C', Effect::Press, 2},
};

// Dialogs without any mnemonic: checked only by the completeness test.
const char* const kDialogsWithout[] = {"About", "Scan progress"};

// The letters underlined in the dialog's texts: labels, buttons and group boxes.
QString MnemonicsShown(const QWidget& dialog) {
    QString letters;
    auto take = [&letters](const QString& text) {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] == QLatin1Char('&')) {
                if (text[i + 1] != QLatin1Char('&')) {
                    letters += text[i + 1].toUpper();
                }
                ++i;
            }
        }
    };
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->buddy() != nullptr) {
            take(label->text());
        }
    }
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        take(button->text());
    }
    for (const QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        take(group->title());
    }
    std::sort(letters.begin(), letters.end());
    return letters;
}

// The control number of the focused control; the edit inside a spin control counts as the spin.
int FocusedControlId() {
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) {
        return 0;
    }
    if (qobject_cast<const IntSpinEdit*>(focus) != nullptr) {
        focus = focus->parentWidget();
    }
    return focus->property("controlId").toInt();
}

bool HasFocusIn(const QWidget* control) {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == control || control->isAncestorOf(focus));
}

} // namespace

class MnemonicsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ui_ = std::make_unique<test::FakeUi>(); }
    void cleanup() { ui_.reset(); }

    void everyMnemonicIsInTheTableOnce() {
        test::DialogFixture fixture;
        QMap<QString, QString> expected;
        for (const MnemonicCase& c : kCases) {
            expected[QString::fromLatin1(c.dialog)] += QLatin1Char(c.letter);
        }
        for (const char* name : kDialogsWithout) {
            expected[QString::fromLatin1(name)] = QString();
        }
        QStringList covered = expected.keys();
        QStringList all = test::DialogFixture::Names();
        covered.sort();
        all.sort();
        QCOMPARE(covered, all);
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            std::sort(it.value().begin(), it.value().end());
            const std::unique_ptr<QDialog> dialog = fixture.Make(it.key());
            QVERIFY2(dialog != nullptr, qPrintable(it.key()));
            QCOMPARE(MnemonicsShown(*dialog), it.value());
        }
    }

    void mnemonicLeadsToItsControl_data() {
        QTest::addColumn<int>("row");
        for (int i = 0; i < static_cast<int>(std::size(kCases)); ++i) {
            QTest::addRow("%s Alt+%c", kCases[i].dialog, kCases[i].letter) << i;
        }
    }

    void mnemonicLeadsToItsControl() {
        QFETCH(int, row);
        const MnemonicCase& c = kCases[row];
        test::DialogFixture fixture;
        const std::unique_ptr<QDialog> dialog = fixture.Make(QString::fromLatin1(c.dialog));
        QWidget* control = EditorDialog::FindControl(dialog.get(), c.control);
        QVERIFY(control != nullptr);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        // Start from another control, so a focus that does not move is seen.
        QWidget* start = dialog->nextInFocusChain();
        while ((start->focusPolicy() & Qt::TabFocus) == 0 || start->focusProxy() != nullptr ||
               start == control || control->isAncestorOf(start) || !start->isVisible()) {
            start = start->nextInFocusChain();
            QVERIFY(start != dialog.get());
        }
        start->setFocus(Qt::OtherFocusReason);
        QVERIFY(!HasFocusIn(control));

        auto* button = qobject_cast<QAbstractButton*>(control);
        const bool wasChecked = button != nullptr && button->isChecked();
        std::unique_ptr<QSignalSpy> clicks;
        if (button != nullptr) {
            clicks = std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked);
        }
        // Snapshot of every other check box and radio button: a mnemonic changes only its own.
        QMap<QAbstractButton*, bool> others;
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
            if (b != control && b->isCheckable()) {
                others[b] = b->isChecked();
            }
        }
        QComboBox* combo = qobject_cast<QComboBox*>(control);
        const int comboIndex = combo != nullptr ? combo->currentIndex() : -1;

        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(c.letter),
                        Qt::AltModifier);

        switch (c.effect) {
        case Effect::Focus:
            QVERIFY2(
                HasFocusIn(control),
                qPrintable(
                    QStringLiteral("focus is in %1")
                        .arg(QApplication::focusWidget()
                                 ? QApplication::focusWidget()->property("controlId").toString()
                                 : QStringLiteral("nothing"))));
            if (button != nullptr) {
                QCOMPARE(button->isChecked(), wasChecked);
            }
            if (combo != nullptr) {
                QCOMPARE(combo->currentIndex(), comboIndex);
            }
            break;
        case Effect::Toggle:
            QTRY_COMPARE(button->isChecked(), !wasChecked);
            QVERIFY(HasFocusIn(control));
            break;
        case Effect::Select:
            QTRY_VERIFY(button->isChecked());
            QVERIFY(HasFocusIn(control));
            break;
        case Effect::Press:
            QVERIFY(button != nullptr);
            QTRY_COMPARE(clicks->count(), 1);
            break;
        }
        if (c.effect != Effect::Select) {
            for (auto it = others.cbegin(); it != others.cend(); ++it) {
                QVERIFY2(it.key()->isChecked() == it.value(),
                         qPrintable(it.key()->property("controlId").toString()));
            }
        }
    }

    // Tab from the first stop walks the dialog's controls and comes back; Backtab walks the
    // same stops backwards. In the list editors the list comes first, then the name, the fields
    // from the top and the buttons. A radio group is one stop, at its checked button.
    void tabWalks_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QList<int>>("stops");
        QTest::newRow("Background") << "Background" << QList<int>{110, 140, 1, 2};
        QTest::newRow("ReadMe Viewer") << "ReadMe Viewer" << QList<int>{100, 130, 150, 160, 1, 2};
        QTest::newRow("Disk Labels") << "Disk Labels" << QList<int>{kList, kName, 1};
        QTest::newRow("Components") << "Components" << QList<int>{kList, kName, 1, 11, 12};
        QTest::newRow("Files") << "Files" << QList<int>{kList, kName, 110, 120, 300, 130,
                                                        420,   460,   200, 1,   12};
        QTest::newRow("INI Items")
            << "INI Items" << QList<int>{kList, kName, 100, 110, 120, 130, 140, 1, 11, 12};
        QTest::newRow("PM Items") << "PM Items"
                                  << QList<int>{kList, kName, 100, 110, 120, 130, 140, 1, 11, 12};
    }

    void tabWalks() {
        QFETCH(QString, dialog);
        QFETCH(QList<int>, stops);
        test::DialogFixture fixture;
        const std::unique_ptr<QDialog> shown = fixture.Make(dialog);
        shown->show();
        QApplication::setActiveWindow(shown.get());
        QVERIFY(QTest::qWaitForWindowActive(shown.get()));
        EditorDialog::FindControl(shown.get(), stops.front())->setFocus(Qt::OtherFocusReason);
        QList<int> walked{FocusedControlId()};
        for (qsizetype i = 0; i < stops.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << FocusedControlId();
        }
        QCOMPARE(walked, stops + QList<int>{stops.front()});
        QList<int> back{FocusedControlId()};
        for (qsizetype i = 0; i < stops.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            back.prepend(FocusedControlId());
        }
        QCOMPARE(back, stops + QList<int>{stops.front()});
    }

    // The arrow keys still choose within a radio group, and the new choice is then the group's
    // Tab stop.
    void arrowsChooseWithinARadioGroup() {
        test::DialogFixture fixture;
        const std::unique_ptr<QDialog> dialog = fixture.Make(QStringLiteral("Background"));
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        auto* dithered = EditorDialog::Control<QAbstractButton>(dialog.get(), 120);
        EditorDialog::FindControl(dialog.get(), 110)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(FocusedControlId(), 120);
        QVERIFY(dithered->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(FocusedControlId(), 140);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(FocusedControlId(), 120);
    }

private:
    std::unique_ptr<test::FakeUi> ui_;
};

QTEST_MAIN(MnemonicsTest)
#include "mnemonics_test.moc"
