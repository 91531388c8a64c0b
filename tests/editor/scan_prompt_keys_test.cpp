// Scan Disks driven only with keys, the way a user goes through it: each window must be the
// active one with the caret where typing belongs as soon as it comes up, with nothing clicked.
// Runs offscreen with the other tests, and under a real X server with a window manager
// (scripts/x11-tests.sh), where a window that is shown is not always handed the keyboard.
#include "controls/dirchooser.h"
#include "editor/main_window.h"
#include "editor/scan_dialogs.h"
#include "editor_helpers.h"
#include "scan_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace qs;

namespace {

// What one window looked like once it had come up.
struct Arrival {
    bool active = false;       // the application's active window
    bool caretInFirst = false; // keyboard focus in its first field, caret after the text
};

Arrival Look(InsertDiskDialog* prompt) {
    Arrival seen;
    seen.active = QApplication::activeWindow() == prompt;
    QLineEdit* label = prompt->LabelBox()->lineEdit();
    // The proposed label is selected, so typing replaces it.
    seen.caretInFirst = (label->hasFocus() || prompt->LabelBox()->hasFocus()) &&
                        label->selectedText() == label->text() &&
                        label->cursorPosition() == label->text().size();
    return seen;
}

} // namespace

class ScanPromptKeysTest : public QObject {
    Q_OBJECT
private slots:
    void everyPromptTakesKeysAtOnce();
};

void ScanPromptKeysTest::everyPromptTakesKeysAtOnce() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Capital letters in the place: it must be scanned as typed.
    const QString disk = root.filePath("Media/CaseDisk");
    QVERIFY(test::WriteDiskFile(disk + "/Read.Me", "read me"));

    test::FakeUi ui;
    MainWindow window;
    window.Project().Disks.Append(DiskLabel{"Old Label"});
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QList<Arrival> arrivals;
    QPointer<InsertDiskDialog> first;
    test::KeyboardUser user({
        {QStringLiteral("the options dialog never became active"),
         [](QWidget* active) {
             if (qobject_cast<ScanOptionsDialog*>(active) == nullptr) {
                 return false;
             }
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // OK is the default
             return true;
         }},
        {QStringLiteral("the first Insert Disk prompt never became active"),
         [&](QWidget* active) {
             first = qobject_cast<InsertDiskDialog*>(active);
             if (first == nullptr) {
                 return false;
             }
             arrivals.append(Look(first));
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Case Disk"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(QApplication::focusWidget(), disk);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
             return true;
         }},
        {QStringLiteral("the second Insert Disk prompt never became active"),
         [&](QWidget* active) {
             auto* second = qobject_cast<InsertDiskDialog*>(active);
             if (second == nullptr || second == first.data()) {
                 return false;
             }
             arrivals.append(Look(second));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
             return true;
         }},
    });
    window.RunCommand(Command::kScanDisks);
    const QStringList& failures = user.failures;

    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
    QCOMPARE(arrivals.size(), 2);
    for (const Arrival& arrival : arrivals) {
        QVERIFY(arrival.active);
        QVERIFY(arrival.caretInFirst);
    }
    QCOMPARE(ui.MessageTexts(), QStringList());
    const InstallProject& project = window.Project();
    QCOMPARE(project.Disks.Count(), 1);
    QCOMPARE(project.Disks[0].Label, std::string("Case Disk"));
    QCOMPARE(project.Files.Count(), 1);
    QCOMPARE(project.Files[0].SourceName, std::string("read.me"));
    QCOMPARE(window.ScanPath(), QFile::encodeName(disk).toStdString());
}

QTEST_MAIN(ScanPromptKeysTest)
#include "scan_prompt_keys_test.moc"
