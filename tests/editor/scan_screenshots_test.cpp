// Renders the three Scan Disks windows as the example session shows them. With
// QUILLSET_SCREENSHOT_DIR set the pictures are written there (docs/screenshots is where the user
// guide expects them); without it the test only checks that each window renders.
#include "editor/scan/scan_dialogs.h"
#include "editor_helpers.h"

#include <QDir>
#include <QPixmap>
#include <QtTest>
#include <functional>
#include <memory>

using namespace qs;

class ScanScreenshotsTest : public QObject {
    Q_OBJECT

private slots:
    // Applies the screenshot look once, before any of the dialogs is created.
    void initTestCase() { test::UseScreenshotLook(); }
    void Render_data();
    void Render();
};

void ScanScreenshotsTest::Render_data() {
    QTest::addColumn<int>("dialog");
    QTest::addColumn<QString>("file");
    QTest::newRow("options") << DialogId::kScanOptions << "scan_options.png";
    QTest::newRow("insert disk") << DialogId::kInsertDisk << "insert_disk.png";
    QTest::newRow("progress") << DialogId::kScanProgress << "scan_progress.png";
}

void ScanScreenshotsTest::Render() {
    QFETCH(int, dialog);
    QFETCH(QString, file);

    // The prompt data is used only by the Insert Disk row. DISK2 is both offered and preselected,
    // with a disk2 path, as for the example's second disk.
    ScanOptions options;
    DiskPrompt prompt;
    prompt.offeredLabels = {"DISK1", "DISK2"};
    prompt.label = "DISK2";
    prompt.path = "/home/publisher/quillset/build/release/examples/disk2";
    std::unique_ptr<EditorDialog> window;
    if (dialog == DialogId::kScanOptions) {
        window = std::make_unique<ScanOptionsDialog>(nullptr, options);
    } else if (dialog == DialogId::kInsertDisk) {
        window = std::make_unique<InsertDiskDialog>(nullptr, prompt);
    } else {
        // Any id other than the first two falls through to the progress window, shown mid-scan
        // with a title line and a file name.
        auto progress = std::make_unique<ProgressDialog>(nullptr);
        progress->SetLines(QStringLiteral("Scanning..."), QStringLiteral("samples\\recipes.ink"));
        window = std::move(progress);
    }
    window->show();
    // Grabbing before the window is exposed could give an empty picture. The size floor then
    // rejects a blank or collapsed render and reports the actual size, e.g. 120x30.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QPixmap picture = window->grab();
    QVERIFY(!picture.isNull());
    QVERIFY2(picture.width() > 150 && picture.height() > 40,
             qPrintable(QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height())));

    const QByteArray target = qgetenv("QUILLSET_SCREENSHOT_DIR");
    // An unset or empty variable skips saving; mkpath(".") creates the directory itself when it is
    // missing.
    if (!target.isEmpty()) {
        const QDir directory(QString::fromLocal8Bit(target));
        QVERIFY(directory.mkpath(QStringLiteral(".")));
        QVERIFY(picture.save(directory.filePath(file)));
    }
}

QTEST_MAIN(ScanScreenshotsTest)
#include "scan_screenshots_test.moc"
