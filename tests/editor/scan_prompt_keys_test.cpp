// Scan Disks driven only with keys, the way a user goes through it: each window must be the
// active one with the caret where typing belongs as soon as it comes up, with nothing clicked,
// and the progress window must take the keys that cancel while a disk is walked.
// Runs offscreen with the other tests, and under a real X server with a window manager
// (scripts/x11-tests.sh), where a window that is shown is not always handed the keyboard.
#include "controls/dirchooser.h"
#include "editor/main_window.h"
#include "editor/scan/scan_dialogs.h"
#include "editor_helpers.h"
#include "scan_helpers.h"
#include "util/pump.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <utility>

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

using Step = std::pair<QString, test::KeyboardUser::Step>;

Step AcceptOptions() {
    return {QStringLiteral("the options dialog never became active"), [](QWidget* active) {
                if (qobject_cast<ScanOptionsDialog*>(active) == nullptr) {
                    return false;
                }
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // OK is the default
                return true;
            }};
}

// The first prompt of a scan, answered from the keyboard: a label, Tab to the place, the place
// typed over what was proposed, Alt+S.
Step ScanFirstDisk(QPointer<InsertDiskDialog>& first, QList<Arrival>& arrivals,
                   const QString& label, const QString& disk) {
    return {QStringLiteral("the first Insert Disk prompt never became active"),
            [&first, &arrivals, label, disk](QWidget* active) {
                first = qobject_cast<InsertDiskDialog*>(active);
                if (first == nullptr) {
                    return false;
                }
                arrivals.append(Look(first));
                QTest::keyClicks(QApplication::focusWidget(), label);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(QApplication::focusWidget(), disk);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
                return true;
            }};
}

// A prompt other than `before` (when given), closed with Escape once it is looked at.
Step ClosePrompt(const QString& failure, QList<Arrival>& arrivals,
                 const QPointer<InsertDiskDialog>* before = nullptr) {
    return {failure, [&arrivals, before](QWidget* active) {
                auto* prompt = qobject_cast<InsertDiskDialog*>(active);
                if (prompt == nullptr || (before != nullptr && prompt == before->data())) {
                    return false;
                }
                arrivals.append(Look(prompt));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                return true;
            }};
}

// The editor's message pump during a walk, except that the first file waits, handling events,
// until `released` says so: the walk is then certainly under way when the user's key lands.
class HeldWalkPump {
public:
    explicit HeldWalkPump(std::function<bool()> released) : released_(std::move(released)) {
        SetMessagePump([this] { return Pump(); });
    }
    ~HeldWalkPump() { SetMessagePump({}); }
    HeldWalkPump(const HeldWalkPump&) = delete;
    HeldWalkPump& operator=(const HeldWalkPump&) = delete;

private:
    bool Pump() {
        if (!held_) {
            held_ = true;
            while (!released_()) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
        }
        QCoreApplication::processEvents();
        return true;
    }
    std::function<bool()> released_;
    bool held_ = false;
};

// Notes when one of the watched windows is made active. Either may be the one, depending on the
// platform: Qt passes the activation of a window it blocks on to the main window.
class ActivationWatch : public QObject {
public:
    ActivationWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~ActivationWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    ActivationWatch(const ActivationWatch&) = delete;
    ActivationWatch& operator=(const ActivationWatch&) = delete;

    void Watch(QList<QWidget*> windows) { windows_ = std::move(windows); }
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType() &&
            windows_.contains(static_cast<QWidget*>(watched))) {
            seen = true;
        }
        return false;
    }

private:
    QList<QWidget*> windows_;
};

} // namespace

class ScanPromptKeysTest : public QObject {
    Q_OBJECT
private slots:
    void everyPromptTakesKeysAtOnce();
    void keyDuringWalkCancels_data();
    void keyDuringWalkCancels();
    void windowsUnderThePromptGiveTheKeysBack_data();
    void windowsUnderThePromptGiveTheKeysBack();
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
        AcceptOptions(),
        ScanFirstDisk(first, arrivals, QStringLiteral("Case Disk"), disk),
        ClosePrompt(QStringLiteral("the second Insert Disk prompt never became active"), arrivals,
                    &first),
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

void ScanPromptKeysTest::keyDuringWalkCancels_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("stop"); // the answer to "stop scanning?"
    // Escape and Enter (Cancel is the default button) both ask; Yes ends the scan after the
    // file being examined, No lets the walk go on to the next prompt.
    QTest::newRow("Escape, Yes") << static_cast<int>(Qt::Key_Escape) << true;
    QTest::newRow("Escape, No") << static_cast<int>(Qt::Key_Escape) << false;
    QTest::newRow("Enter, Yes") << static_cast<int>(Qt::Key_Return) << true;
}

void ScanPromptKeysTest::keyDuringWalkCancels() {
    QFETCH(int, key);
    QFETCH(bool, stop);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString disk = root.filePath("disk");
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        QVERIFY(test::WriteDiskFile(disk + "/" + name, name));
    }

    test::FakeUi ui;
    ui.answers = {stop ? MsgAnswer::Yes : MsgAnswer::No};
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QList<Arrival> arrivals;
    QPointer<InsertDiskDialog> first;
    bool progressActive = false;
    bool cancelFocused = false;
    bool keySent = false;
    QList<Step> steps{
        AcceptOptions(),
        ScanFirstDisk(first, arrivals, QStringLiteral("Disk"), disk),
        {QStringLiteral("the progress window never became active during the walk"),
         [&](QWidget* active) {
             auto* progress = qobject_cast<ProgressDialog*>(active);
             if (progress == nullptr) {
                 return false;
             }
             progressActive = true;
             cancelFocused = QApplication::focusWidget() == progress->CancelButton();
             QWidget* target = QApplication::focusWidget();
             QTest::keyClick(target != nullptr ? target : active, static_cast<Qt::Key>(key));
             keySent = true;
             return true;
         }},
    };
    if (!stop) {
        steps.append(ClosePrompt(QStringLiteral("the prompt after the walk never became active"),
                                 arrivals, &first));
    }
    test::KeyboardUser user(steps);
    const HeldWalkPump pump([&] { return keySent || !user.failures.isEmpty(); });
    window.RunCommand(Command::kScanDisks);

    QVERIFY2(user.failures.isEmpty(), qPrintable(user.failures.join(QStringLiteral("; "))));
    QVERIFY(progressActive);
    QVERIFY(cancelFocused);
    const QString question = QString::fromLatin1(kCancelScanText);
    QCOMPARE(ui.MessageTexts(),
             stop ? QStringList({question, QStringLiteral("Error scanning files.")})
                  : QStringList{question});
    // Yes keeps what the walk had recorded by then: the file it was examining.
    QCOMPARE(window.Project().Files.Count(), stop ? 1U : 3U);
    QCOMPARE(arrivals.size(), stop ? 1 : 2);
    for (const Arrival& arrival : arrivals) {
        QVERIFY(arrival.active);
        QVERIFY(arrival.caretInFirst);
    }
    QVERIFY(window.isEnabled());

    // A fresh scan: its first prompt takes keys at once.
    arrivals.clear();
    test::KeyboardUser again({
        AcceptOptions(),
        ClosePrompt(QStringLiteral("the first prompt of the next scan never became active"),
                    arrivals),
    });
    window.RunCommand(Command::kScanDisks);
    QVERIFY2(again.failures.isEmpty(), qPrintable(again.failures.join(QStringLiteral("; "))));
    QCOMPARE(arrivals.size(), 1);
    for (const Arrival& arrival : arrivals) {
        QVERIFY(arrival.active);
        QVERIFY(arrival.caretInFirst);
    }
}

void ScanPromptKeysTest::windowsUnderThePromptGiveTheKeysBack_data() {
    QTest::addColumn<bool>("progressWindow"); // else the main window
    QTest::newRow("main window") << false;
    QTest::newRow("progress window") << true;
}

void ScanPromptKeysTest::windowsUnderThePromptGiveTheKeysBack() {
    QFETCH(bool, progressWindow);
    if (!progressWindow && QGuiApplication::platformName() == QLatin1String("xcb")) {
        // The window manager may hand the request straight to the prompt, leaving nothing to
        // see; here the main window is made active by Qt instead (the progress window's row).
        QSKIP("a window manager may activate the dialog instead of the main window");
    }
    test::FakeUi ui;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Once the prompt is up, the other window is activated, as a click on it or a late
    // activation does; it must hand the keyboard back to the prompt.
    QList<Arrival> arrivals;
    QPointer<InsertDiskDialog> prompt;
    QPointer<QWidget> other;
    ActivationWatch activations;
    test::KeyboardUser user({
        AcceptOptions(),
        {QStringLiteral("the first Insert Disk prompt never became active"),
         [&](QWidget* active) {
             prompt = qobject_cast<InsertDiskDialog*>(active);
             if (prompt == nullptr) {
                 return false;
             }
             other = &window;
             if (progressWindow) {
                 for (QWidget* top : QApplication::topLevelWidgets()) {
                     if (qobject_cast<ProgressDialog*>(top) != nullptr) {
                         other = top;
                     }
                 }
             }
             activations.Watch({&window, other.data()});
             other->activateWindow();
             return true;
         }},
        {QStringLiteral("the prompt did not get the keyboard back"),
         [&](QWidget* active) {
             if (!activations.seen || active != prompt.data()) {
                 return false;
             }
             arrivals.append(Look(prompt));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
             return true;
         }},
    });
    window.RunCommand(Command::kScanDisks);

    QVERIFY2(user.failures.isEmpty(), qPrintable(user.failures.join(QStringLiteral("; "))));
    QCOMPARE(arrivals.size(), 1);
    QVERIFY(arrivals.front().active);
    QVERIFY(arrivals.front().caretInFirst);
    // Escape reached the prompt and closed it; nothing was scanned.
    QCOMPARE(window.Project().Disks.Count(), 0);
}

QTEST_MAIN(ScanPromptKeysTest)
#include "scan_prompt_keys_test.moc"
