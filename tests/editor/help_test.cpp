// The help window and its document: every help context has a topic, and the three help
// commands reach theirs.
#include "editor/command_ids.h"
#include "editor/help/help.h"
#include "editor/help/help_window.h"
#include "editor/widgets/editor_dialog.h"
#include "editor_helpers.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace qs;

class HelpTest : public QObject {
    Q_OBJECT
private slots:
    // Closing after each test function makes each one start with no help window, so
    // CurrentHelpWindow reflects only what that function opened.
    void cleanup() { CloseHelpWindow(); }
    void documentIsFound();
    void everyContextHasATopic_data();
    void everyContextHasATopic();
    void showHelpOpensTopic_data();
    void showHelpOpensTopic();
    void oneWindowReused();
    void everyTopicStartsAtTheTop_data();
    void everyTopicStartsAtTheTop();
    void placement_data();
    void placement();
    void opensBesideTheDialogThatAsked();
    void escapeGivesTheKeyboardBackToTheDialog();
};

// Only checks that FindHelpDocument gives a non-empty path to a file that exists; the tests below
// that read the document depend on this.
void HelpTest::documentIsFound() {
    const QString path = HelpWindow::FindHelpDocument();
    QVERIFY(!path.isEmpty());
    QVERIFY(QFile::exists(path));
}

// Each dialog help id goes through HelpContextForDialog and then AnchorForContext, so a row fails
// if either mapping leads to an anchor the document lacks; the two rows added by hand cover the
// anchors of the Contents and Help on Help commands.
void HelpTest::everyContextHasATopic_data() {
    QTest::addColumn<QString>("anchor");
    for (int helpId : {100, 200, 210, 220, 230, 240, 250, 260, 270, 290, 300, 310, 320}) {
        const int context = HelpContextForDialog(helpId);
        QTest::addRow("%d", helpId) << HelpWindow::AnchorForContext(context);
    }
    QTest::newRow("contents") << "contents";
    QTest::newRow("using help") << "using-help";
}

// Reads the raw HTML rather than the browser, so the anchor must appear literally as a name
// attribute with that value.
void HelpTest::everyContextHasATopic() {
    QFETCH(QString, anchor);
    QFile file(HelpWindow::FindHelpDocument());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QVERIFY2(html.contains(QStringLiteral("name=\"%1\"").arg(anchor)), qPrintable(anchor));
    // The topic says something: a heading and text follow the anchor.
    const int at = html.indexOf(QStringLiteral("name=\"%1\"").arg(anchor));
    // Passes when a paragraph starts anywhere after the anchor; the position is valid because the
    // contains check above has already passed.
    QVERIFY(html.indexOf(QStringLiteral("<p>"), at) > at);
}

// The context column is 0 for the commands that are not tied to a context.
void HelpTest::showHelpOpensTopic_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("anchor");
    QTest::newRow("main window") << int(HelpCommand::Context) << 18 << "context-18";
    QTest::newRow("custom processing") << int(HelpCommand::Context) << 138 << "context-138";
    QTest::newRow("contents") << int(HelpCommand::Contents) << 0 << "contents";
    QTest::newRow("help on help") << int(HelpCommand::HelpOnHelp) << 0 << "using-help";
}

// With a null parent, ShowHelp must still create and show the window with the requested anchor
// current; the last check reads the browser's plain text, so it confirms the document itself
// loaded, not just an anchor name.
void HelpTest::showHelpOpensTopic() {
    QFETCH(int, command);
    QFETCH(int, context);
    QFETCH(QString, anchor);
    ShowHelp(nullptr, static_cast<HelpCommand>(command), context);
    HelpWindow* window = CurrentHelpWindow();
    QVERIFY(window != nullptr);
    QVERIFY(window->HasDocument());
    QVERIFY(window->isVisible());
    QCOMPARE(window->CurrentAnchor(), anchor);
    QVERIFY(window->Browser()->toPlainText().contains(QStringLiteral("Quillset Help")));
}

// A second ShowHelp must reuse the same window and only change its anchor; after CloseHelpWindow
// the accessor returns null, which is what cleanup relies on between tests.
void HelpTest::oneWindowReused() {
    ShowHelp(nullptr, HelpCommand::Contents);
    HelpWindow* first = CurrentHelpWindow();
    ShowHelp(nullptr, HelpCommand::Context, 57);
    QCOMPARE(CurrentHelpWindow(), first);
    QCOMPARE(first->CurrentAnchor(), QStringLiteral("context-57"));
    CloseHelpWindow();
    QVERIFY(CurrentHelpWindow() == nullptr);
}

// Each topic is shown from its heading, also the last ones of the document and after a topic
// further down was shown.
void HelpTest::everyTopicStartsAtTheTop_data() {
    QTest::addColumn<int>("before"); // the topic shown first: a context, or 0 for none
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("heading");
    // The rows with before set show another context first, so the check also covers a browser
    // already scrolled to a different topic.
    QTest::newRow("insert disk") << 0 << int(HelpCommand::Context) << 56 << "Insert Disk";
    QTest::newRow("insert disk after scan disks")
        << 65 << int(HelpCommand::Context) << 56 << "Insert Disk";
    QTest::newRow("using help after insert disk")
        << 56 << int(HelpCommand::HelpOnHelp) << 0 << "Using help";
    QTest::newRow("contents after using help")
        << 56 << int(HelpCommand::Contents) << 0 << "Quillset Help: Contents";
    QTest::newRow("main window after insert disk")
        << 56 << int(HelpCommand::Context) << 18 << "The main window";
}

void HelpTest::everyTopicStartsAtTheTop() {
    QFETCH(int, before);
    QFETCH(int, command);
    QFETCH(int, context);
    QFETCH(QString, heading);
    if (before != 0) {
        ShowHelp(nullptr, HelpCommand::Context, before);
    }
    ShowHelp(nullptr, static_cast<HelpCommand>(command), context);
    HelpWindow* window = CurrentHelpWindow();
    // Waiting for exposure lets the viewport reach its shown size before cursorRect is read.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTextBrowser* browser = window->Browser();
    // The heading itself, not a link to it in the contents.
    QTextCursor found;
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        // headingLevel is 0 for ordinary blocks, so a contents line with the same text is passed
        // over; the first heading block whose text matches wins.
        if (block.blockFormat().headingLevel() > 0 && block.text() == heading) {
            found = QTextCursor(block);
            break;
        }
    }
    QVERIFY2(!found.isNull(), qPrintable(heading));
    const QTextCursor start(found);
    // cursorRect is in viewport coordinates, so its top is the heading's distance below the
    // visible top edge; the check below allows up to two line heights, e.g. with 16-pixel lines a
    // top from 0 to 31 passes.
    const QRect at = browser->cursorRect(start);
    // The heading is the first line in sight.
    QVERIFY2(at.top() >= 0 && at.top() < at.height() * 2,
             qPrintable(QStringLiteral("heading at %1 in a view of %2")
                            .arg(at.top())
                            .arg(browser->viewport()->height())));
}

// The expected points imply an 8-pixel gap beside the asker: 100+300+8 = 408 on the right, and
// 700-8-400 = 292 on the left when 1000+8+400 would pass 1024.
void HelpTest::placement_data() {
    QTest::addColumn<QRect>("asker");
    QTest::addColumn<QSize>("help");
    QTest::addColumn<QPoint>("expected");
    const QSize help(400, 300);
    QTest::newRow("room on the right") << QRect(100, 100, 300, 200) << help << QPoint(408, 100);
    QTest::newRow("room only on the left") << QRect(700, 150, 300, 200) << help << QPoint(292, 150);
    // Neither side fits here: the asker spans 300 to 800, leaving 300 on the left against 224 on
    // the right, so the left is taken and x is held on screen at 0.
    QTest::newRow("no room: the side with more room, left")
        << QRect(300, 100, 500, 200) << help << QPoint(0, 100);
    // The asker spans 200 to 700, leaving 200 on the left against 324 on the right, so the right
    // is taken and x is held on screen at 1024-400 = 624.
    QTest::newRow("no room: the side with more room, right")
        << QRect(200, 100, 500, 200) << help << QPoint(624, 100);
    // A top of 650 with height 300 would end at 950, past 768, so y is raised to 768-300 = 468
    // while x still follows the right-side rule.
    QTest::newRow("low on the screen") << QRect(100, 650, 300, 100) << help << QPoint(408, 468);
    QTest::newRow("left edge") << QRect(0, 0, 300, 200) << help << QPoint(308, 0);
    // 616+8+400 is exactly 1024, so the right side still counts as room and no clamping is needed.
    QTest::newRow("exactly the room on the right")
        << QRect(0, 0, 616, 200) << help << QPoint(624, 0);
}

// On a 1024x768 screen.
void HelpTest::placement() {
    QFETCH(QRect, asker);
    QFETCH(QSize, help);
    QFETCH(QPoint, expected);
    // The screen rectangle is passed in, so placement is checked without depending on a real
    // screen.
    QCOMPARE(HelpPlacement(asker, help, QRect(0, 0, 1024, 768)), expected);
}

// The owner gives the dialog a parent window; after the first ShowHelp the help frame must not
// overlap the dialog's frame, and a second call from the same dialog must leave an already shown
// window where it is.
void HelpTest::opensBesideTheDialogThatAsked() {
    QWidget owner;
    owner.resize(300, 160);
    owner.show();
    EditorDialog dialog(&owner, DialogId::kInsertDisk, QStringLiteral("Insert Disk"));
    dialog.resize(260, 140);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ShowHelp(&dialog, HelpCommand::Context, 56);
    HelpWindow* window = CurrentHelpWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY2(!window->frameGeometry().intersects(dialog.frameGeometry()),
             qPrintable(QStringLiteral("help at %1,%2 %3x%4 covers the dialog")
                            .arg(window->x())
                            .arg(window->y())
                            .arg(window->width())
                            .arg(window->height())));
    // Moved by the user to where it covers nothing, it stays there for the next topic.
    const QPoint left = window->pos();
    ShowHelp(&dialog, HelpCommand::Contents);
    QCOMPARE(window->pos(), left);
}

// KeyboardUser gets three steps, each a failure message with a check on the active window that
// returns false until its window is active; the checks send F1, then Escape in the help window,
// then Escape in the dialog. exec() runs the dialog's modal loop, during which the steps act, and
// returns Rejected once the last Escape closes it.
void HelpTest::escapeGivesTheKeyboardBackToTheDialog() {
    // F1 in a dialog, Escape in the help window, Escape again: the dialog must get it.
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    EditorDialog dialog(&owner, 200, QStringLiteral("Background"));
    // The line edit gives the dialog a widget that can take keyboard focus, so focusWidget has a
    // target inside the dialog for F1 and Escape.
    auto* field = new QLineEdit(&dialog); // NOLINT(cppcoreguidelines-owning-memory): dialog-owned
    (void)field;
    bool backInDialog = false;
    test::KeyboardUser user({
        {QStringLiteral("the dialog never became active"),
         [&](QWidget* active) {
             if (active != &dialog) {
                 return false;
             }
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
             return true;
         }},
        {QStringLiteral("the help window never became active"),
         [](QWidget* active) {
             if (qobject_cast<HelpWindow*>(active) == nullptr) {
                 return false;
             }
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
             return true;
         }},
        {QStringLiteral("the dialog never got the keyboard back"),
         [&](QWidget* active) {
             QWidget* focus = QApplication::focusWidget();
             // Waits not only for the dialog to be active but for the focus widget to be inside
             // it, which is what the Escape from the help window must bring back.
             if (active != &dialog || focus == nullptr || focus->window() != &dialog) {
                 return false;
             }
             backInDialog = true;
             QTest::keyClick(focus, Qt::Key_Escape);
             return true;
         }},
    });
    const int result = dialog.exec();
    QVERIFY2(user.failures.isEmpty(), qPrintable(user.failures.join(QStringLiteral("; "))));
    QVERIFY(backInDialog);
    QCOMPARE(result, int(QDialog::Rejected));
    // After Escape the help window still exists but is hidden, and it keeps the topic F1 opened
    // for this dialog's help id.
    QVERIFY(CurrentHelpWindow() != nullptr);
    QVERIFY(!CurrentHelpWindow()->isVisible());
    QCOMPARE(CurrentHelpWindow()->CurrentAnchor(), QStringLiteral("context-57"));
}

QTEST_MAIN(HelpTest)
#include "help_test.moc"
