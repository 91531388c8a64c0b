// EditorDialog: centring arithmetic, the "HelpID" property, captions, the light font, and F1
// mapped to help topics.
#include "editor/caption.h"
#include "editor/help/help.h"
#include "editor/widgets/centre.h"
#include "editor/widgets/editor_dialog.h"
#include "editor_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace qs;

class EditorDialogTest : public QObject {
    Q_OBJECT
private slots:
    void minimizedDialogComesBack();
    void centrePosition_data();
    void centrePosition();
    void centreWindowMovesOverOwner();
    void helpContextTable_data();
    void helpContextTable();
    void helpIdProperty();
    void captionGivenReplacesSubclassCaption();
    void lightFontIsNormalWeight();
    void f1OpensTopicOfHelpId_data();
    void f1OpensTopicOfHelpId();
    void f1InFieldReachesDialog();
    void escapeCancels();
    void captionShortening_data();
    void captionShortening();
    void shortenPathForWindowFitsWidth();
};

// Each row places a window of the given size on a 640 by 480 screen. The owner is given as left,
// top, width and height and is turned into edges in the test.
void EditorDialogTest::centrePosition_data() {
    QTest::addColumn<bool>("hasOwner");
    QTest::addColumn<QRect>("owner"); // left, top, width, height
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("expected");
    const QSize small(200, 100);
    // Screen 640 x 480 in every row.
    QTest::newRow("centred on owner")
        << true << QRect(100, 100, 400, 300) << small << QPoint(200, 200);
    // 0 + (301 - 200) / 2 is 50.5, and the half is dropped to give 50. The height works the same
    // way: (201 - 100) / 2 = 50.
    QTest::newRow("odd halves truncate")
        << true << QRect(0, 0, 301, 201) << small << QPoint(50, 50);
    // Centring alone gives x = 500 + (140 - 200) / 2 = 470. Its right edge, 670, passes 640, so
    // the window is pulled left to 640 - 200 = 440. y stays 100 because owner and window are both
    // 100 high.
    QTest::newRow("owner at right edge pulls left")
        << true << QRect(500, 100, 140, 100) << small << QPoint(440, 100);
    // Centring gives (-350, -200), and both values are clamped up to the screen's top-left corner.
    QTest::newRow("owner above and left of screen")
        << true << QRect(-300, -200, 100, 100) << small << QPoint(0, 0);
    // (199 - 200) / 2 is -0.5, which truncates to 0 rather than rounding down to -1. The window
    // therefore keeps the owner's corner at (100, 100).
    QTest::newRow("negative half truncates towards zero")
        << true << QRect(100, 100, 199, 99) << small << QPoint(100, 100);
    // Without an owner the window is centred on the screen: (640 - 200) / 2 = 220 and (480 - 100)
    // / 2 = 190.
    QTest::newRow("no owner centres on screen") << false << QRect() << small << QPoint(220, 190);
    // A window wider and taller than the screen cannot fit, so keeping the top-left corner on
    // screen wins over the right and bottom edges.
    QTest::newRow("larger than screen goes to corner")
        << false << QRect() << QSize(800, 600) << QPoint(0, 0);
    QTest::newRow("larger than screen with owner")
        << true << QRect(100, 100, 50, 50) << QSize(700, 500) << QPoint(0, 0);
}

void EditorDialogTest::centrePosition() {
    QFETCH(bool, hasOwner);
    QFETCH(QRect, owner);
    QFETCH(QSize, window);
    QFETCH(QPoint, expected);
    std::optional<WinRect> ownerRect;
    if (hasOwner) {
        // WinRect takes edges, so right is left plus width and bottom is top plus height.
        ownerRect =
            WinRect{owner.x(), owner.y(), owner.x() + owner.width(), owner.y() + owner.height()};
    }
    const WinPoint at =
        CentrePosition(ownerRect, window.width(), window.height(), WinRect{0, 0, 640, 480});
    QCOMPARE(QPoint(at.x, at.y), expected);
}

// Checks a real shown dialog against its owner on screen, rather than the arithmetic alone.
void EditorDialogTest::centreWindowMovesOverOwner() {
    QWidget owner;
    owner.setGeometry(100, 100, 400, 300);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    EditorDialog dialog(&owner, 200);
    dialog.resize(100, 80);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect ownerFrame = owner.frameGeometry();
    const QRect frame = dialog.frameGeometry();
    // Both centres are halved before comparing. Centres one pixel apart then compare equal when
    // they fall in the same pair, which tolerates the offset that truncating odd halves can cause.
    QCOMPARE(frame.center().x() / 2, ownerFrame.center().x() / 2);
    QCOMPARE(frame.center().y() / 2, ownerFrame.center().y() / 2);
}

void EditorDialogTest::helpContextTable_data() {
    QTest::addColumn<int>("helpId");
    QTest::addColumn<int>("context");
    // Ids 300 and 310 share topic 65. The ids 900, 0, 280 and -1 all give 0.
    const std::pair<int, int> rows[] = {{100, 18}, {200, 57}, {210, 29}, {220, 58}, {230, 60},
                                        {240, 59}, {250, 61}, {260, 62}, {270, 63}, {290, 138},
                                        {300, 65}, {310, 65}, {320, 56}, {900, 0},  {0, 0},
                                        {280, 0},  {-1, 0}};
    for (const auto& [helpId, context] : rows) {
        QTest::newRow(QByteArray::number(helpId).constData()) << helpId << context;
    }
}

void EditorDialogTest::helpContextTable() {
    QFETCH(int, helpId);
    QFETCH(int, context);
    QCOMPARE(HelpContextForDialog(helpId), context);
}

// A non-zero id is stored as the "HelpID" property. Id 0 leaves the property unset, so it reads as
// an invalid QVariant rather than 0.
void EditorDialogTest::helpIdProperty() {
    EditorDialog numbered(nullptr, 220);
    QCOMPARE(numbered.property("HelpID").toInt(), 220);
    EditorDialog unnumbered(nullptr, 0);
    QVERIFY(!unnumbered.property("HelpID").isValid());
}

// The caption passed to the constructor is applied when the dialog is shown, so it outlasts a
// setWindowTitle made before show. Without such a caption, the title set on the dialog stays.
void EditorDialogTest::captionGivenReplacesSubclassCaption() {
    EditorDialog dialog(nullptr, 900, QStringLiteral("About Quillset"));
    dialog.setWindowTitle(QStringLiteral("template caption"));
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About Quillset"));
    EditorDialog plain(nullptr, 200);
    plain.setWindowTitle(QStringLiteral("Background"));
    plain.show();
    QCOMPARE(plain.windowTitle(), QStringLiteral("Background"));
}

// LightFont keeps the family and point size of the dialog's current font and only lowers the
// weight to normal. It is read after show, so it derives from the bold font set before.
void EditorDialogTest::lightFontIsNormalWeight() {
    EditorDialog dialog(nullptr, 310);
    QFont bold(QStringLiteral("Serif"), 13);
    bold.setBold(true);
    dialog.setFont(bold);
    dialog.show();
    QCOMPARE(dialog.LightFont().weight(), QFont::Normal);
    QCOMPARE(dialog.LightFont().pointSize(), 13);
    QCOMPARE(dialog.LightFont().family(), bold.family());
}

void EditorDialogTest::f1OpensTopicOfHelpId_data() {
    QTest::addColumn<int>("helpId");
    QTest::addColumn<int>("expectedContext"); // 0: nothing opens
    QTest::newRow("Background") << 200 << 57;
    QTest::newRow("Components") << 230 << 60;
    QTest::newRow("Insert Disk") << 320 << 56;
    QTest::newRow("About box") << 900 << 0;
}

// F1 on a dialog whose id maps to a topic sends exactly one Context request with that topic. Id
// 900 maps to 0, so no request is made. In every case the key must leave the dialog open.
void EditorDialogTest::f1OpensTopicOfHelpId() {
    QFETCH(int, helpId);
    QFETCH(int, expectedContext);
    test::HelpRecorder help;
    EditorDialog dialog(nullptr, helpId);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_F1);
    if (expectedContext == 0) {
        QVERIFY(help.requests.isEmpty());
    } else {
        QCOMPARE(help.requests.size(), 1);
        QCOMPARE(help.requests.first().command, HelpCommand::Context);
        QCOMPARE(help.requests.first().context, expectedContext);
    }
    QVERIFY(dialog.isVisible());
}

// F1 pressed in a child field must still reach the dialog's handler. Id 240 maps to topic 59 in
// the table above.
void EditorDialogTest::f1InFieldReachesDialog() {
    test::HelpRecorder help;
    EditorDialog dialog(nullptr, 240);
    // The dialog owns both, as Qt parents do.
    auto* layout = new QVBoxLayout(&dialog); // NOLINT(cppcoreguidelines-owning-memory)
    auto* edit = new QLineEdit(&dialog);     // NOLINT(cppcoreguidelines-owning-memory)
    layout->addWidget(edit);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    edit->setFocus();
    // The timer starts before the key, so the measured time covers the whole handling of F1,
    // including the pause checked below.
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(edit, Qt::Key_F1);
    QCOMPARE(help.requests.size(), 1);
    QCOMPARE(help.requests.first().context, 59);
    // The pause after asking for help keeps a held key from reopening the topic at once.
    QVERIFY(timer.elapsed() >= 250);
}

// Escape goes through QDialog's reject path, giving one rejected signal and a result of Rejected.
void EditorDialogTest::escapeCancels() {
    EditorDialog dialog(nullptr, 220);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void EditorDialogTest::captionShortening_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("caption");
    // An empty file name shows "[Untitled]" in place of a path.
    QTest::newRow("untitled") << ""
                              << "Quillset - [Untitled]";
    // The path has 35 characters. The shortened form keeps the drive and as many trailing parts as
    // fit in 30: "c:" (2) plus "\..." (4) plus "\product\disk1\setup.inf" (24) is exactly 30.
    QTest::newRow("35 characters shortened to 30")
        << "c:\\projects\\product\\disk1\\setup.inf"
        << "Quillset - [c:\\...\\product\\disk1\\setup.inf]";
    // A path of exactly 30 characters is shown whole, so the limit is inclusive.
    QTest::newRow("30 characters whole") << "c:\\projects\\disk1\\setup123.inf"
                                         << "Quillset - [c:\\projects\\disk1\\setup123.inf]";
    // The real name: on a case-sensitive host another case names another file.
    QTest::newRow("capitals kept") << "C:\\SETUP.INF"
                                   << "Quillset - [C:\\SETUP.INF]";
    // A host path has no drive, so the shortened form starts with "...". Adding "projects/" would
    // make 36 characters, so the 27-character ".../product/disk1/Setup.INF" is what remains.
    QTest::newRow("host path") << "/home/publisher/projects/product/disk1/Setup.INF"
                               << "Quillset - [.../product/disk1/Setup.INF]";
}

void EditorDialogTest::captionShortening() {
    QFETCH(QString, fileName);
    QFETCH(QString, caption);
    QCOMPARE(QString::fromStdString(MainCaption(fileName.toStdString())), caption);
}

// This version measures pixels in the label's font rather than counting characters.
void EditorDialogTest::shortenPathForWindowFitsWidth() {
    const std::string path = "c:\\projects\\product\\disk1\\setup.inf";
    QLabel wide;
    wide.resize(2000, 20);
    QCOMPARE(ShortenPathForWindow(&wide, path), QString::fromStdString(path));

    QLabel narrow;
    const QFontMetrics metrics(narrow.font());
    // The label is two pixels wider than the wanted text. That form fits, but the one that adds
    // "product" does not; the check below confirms the result fits the contents rect.
    narrow.resize(metrics.horizontalAdvance(QStringLiteral("c:\\...\\disk1\\setup.inf")) + 2, 20);
    const QString shortened = ShortenPathForWindow(&narrow, path);
    QCOMPARE(shortened, QStringLiteral("c:\\...\\disk1\\setup.inf"));
    QVERIFY(metrics.horizontalAdvance(shortened) <= narrow.contentsRect().width());

    // Host paths keep their own separators.
    QCOMPARE(ShortenPathForWindow(&narrow, "/projects/product/disk1/setup.inf"),
             QStringLiteral(".../disk1/setup.inf"));

    // When even the shortest form does not fit, the result is an empty string rather than an
    // overlong one.
    QLabel tiny;
    tiny.resize(1, 20);
    QCOMPARE(ShortenPathForWindow(&tiny, path), QString());
}

// A window manager may offer minimize on a dialog anyway; the dialog does not stay minimized,
// and the window it belongs to comes back with it.
void EditorDialogTest::minimizedDialogComesBack() {
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    EditorDialog dialog(&owner, 200, QStringLiteral("Background"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    owner.setWindowState(Qt::WindowMinimized);
    dialog.setWindowState(Qt::WindowMinimized);
    // QTRY_VERIFY polls, because the restore arrives through window-system events after
    // setWindowState has returned.
    QTRY_VERIFY(!dialog.isMinimized());
    QTRY_VERIFY(!owner.isMinimized());
    QVERIFY(dialog.isVisible());
}

QTEST_MAIN(EditorDialogTest)
#include "editor_dialog_test.moc"
