// The help window and its document: every help context has a topic, and the three help
// commands reach theirs.
#include "editor/editor_dialog.h"
#include "editor/help.h"
#include "editor/help_window.h"
#include "editor_helpers.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

using namespace qs;

class HelpTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { CloseHelpWindow(); }
    void documentIsFound();
    void everyContextHasATopic_data();
    void everyContextHasATopic();
    void showHelpOpensTopic_data();
    void showHelpOpensTopic();
    void oneWindowReused();
    void escapeGivesTheKeyboardBackToTheDialog();
};

void HelpTest::documentIsFound() {
    const QString path = HelpWindow::FindHelpDocument();
    QVERIFY(!path.isEmpty());
    QVERIFY(QFile::exists(path));
}

void HelpTest::everyContextHasATopic_data() {
    QTest::addColumn<QString>("anchor");
    for (int helpId : {100, 200, 210, 220, 230, 240, 250, 260, 270, 290, 300, 310, 320}) {
        const int context = HelpContextForDialog(helpId);
        QTest::addRow("%d", helpId) << HelpWindow::AnchorForContext(context);
    }
    QTest::newRow("contents") << "contents";
    QTest::newRow("using help") << "using-help";
}

void HelpTest::everyContextHasATopic() {
    QFETCH(QString, anchor);
    QFile file(HelpWindow::FindHelpDocument());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QVERIFY2(html.contains(QStringLiteral("name=\"%1\"").arg(anchor)), qPrintable(anchor));
    // The topic says something: a heading and text follow the anchor.
    const int at = html.indexOf(QStringLiteral("name=\"%1\"").arg(anchor));
    QVERIFY(html.indexOf(QStringLiteral("<p>"), at) > at);
}

void HelpTest::showHelpOpensTopic_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("anchor");
    QTest::newRow("main window") << int(HelpCommand::Context) << 18 << "context-18";
    QTest::newRow("custom processing") << int(HelpCommand::Context) << 138 << "context-138";
    QTest::newRow("contents") << int(HelpCommand::Contents) << 0 << "contents";
    QTest::newRow("help on help") << int(HelpCommand::HelpOnHelp) << 0 << "using-help";
}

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

void HelpTest::oneWindowReused() {
    ShowHelp(nullptr, HelpCommand::Contents);
    HelpWindow* first = CurrentHelpWindow();
    ShowHelp(nullptr, HelpCommand::Context, 57);
    QCOMPARE(CurrentHelpWindow(), first);
    QCOMPARE(first->CurrentAnchor(), QStringLiteral("context-57"));
    CloseHelpWindow();
    QVERIFY(CurrentHelpWindow() == nullptr);
}

void HelpTest::escapeGivesTheKeyboardBackToTheDialog() {
    // F1 in a dialog, Escape in the help window, Escape again: the dialog must get it.
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    EditorDialog dialog(&owner, 200, QStringLiteral("Background"));
    auto* field = new QLineEdit(&dialog); // dialog-owned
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
    QVERIFY(CurrentHelpWindow() != nullptr);
    QVERIFY(!CurrentHelpWindow()->isVisible());
    QCOMPARE(CurrentHelpWindow()->CurrentAnchor(), QStringLiteral("context-57"));
}

QTEST_MAIN(HelpTest)
#include "help_test.moc"
