// The binding to the optional 3-D look library, against stand-in libraries that accept, refuse
// or lack an entry, against a missing one and against the project's own library.
#include "controls/look3d.h"
#include "fake_ui_helpers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <dlfcn.h>

using namespace qs;

namespace {

QString FakeLook(const char* variant) {
    return QStringLiteral(FAKE_LOOK_DIR "/fake_look_%1/libORV3D.so").arg(QLatin1String(variant));
}

// True while the dynamic loader still holds the library.
bool Resident(const QString& path) {
    void* handle = dlopen(path.toLocal8Bit().constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) {
        return false;
    }
    dlclose(handle);
    return true;
}

} // namespace

class Look3dTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    QString log_;

    QStringList Calls() const {
        QFile file(log_);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void init() {
        log_ = dir_.filePath(QStringLiteral("calls.log"));
        QFile::remove(log_);
        qputenv("QS_FAKE_LOOK_LOG", log_.toLocal8Bit());
    }

    void cleanup() {
        Unload3dLook();
        Set3dLookLibrary(QString());
    }

    void refusedLibrariesLeaveThePlainLookSilently_data() {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("missing file")
            << dir_.filePath(QStringLiteral("nowhere/libORV3D.so")) << QStringList();
        QTest::newRow("register answers 0")
            << FakeLook("refuse_register") << QStringList{QStringLiteral("register 0 0")};
        QTest::newRow("enable answers 0")
            << FakeLook("refuse_enable")
            << QStringList{QStringLiteral("register 0 0"), QStringLiteral("enable 0 0")};
        // A library without all six entries is never called.
        QTest::newRow("an entry missing") << FakeLook("missing_entry") << QStringList();
    }

    void refusedLibrariesLeaveThePlainLookSilently() {
        QFETCH(QString, library);
        QFETCH(QStringList, calls);
        test::FakeUi ui;
        Set3dLookLibrary(library);
        QVERIFY(!Load3dLook());
        QVERIFY(!Is3dLookActive());
        QVERIFY(Loaded3dLookLibrary().isEmpty());
        QCOMPARE(Calls(), calls);
        QVERIFY2(!Resident(library), "a refused library must be freed again");
        QCOMPARE(ui.messages.size(), qsizetype{0});
        QCOMPARE(ui.beeps, 0);
        // The look requests of other windows go nowhere.
        QWidget window;
        Look3dWindow(&window);
        Look3dDialog(&window);
        Look3dControl(&window);
        QCOMPARE(Calls(), calls);
    }

    void theNormalSearchFindingNothingIsNotAnError() {
        test::FakeUi ui;
        QVERIFY(!Load3dLook());
        QVERIFY(!Is3dLookActive());
        QCOMPARE(ui.messages.size(), qsizetype{0});
    }

    void acceptedLibraryIsCalledInOrderAndFreedAtTheEnd() {
        const QString library = FakeLook("accept");
        Set3dLookLibrary(library);
        QVERIFY(Load3dLook());
        QVERIFY(Is3dLookActive());
        QVERIFY(Loaded3dLookLibrary().endsWith(QStringLiteral("fake_look_accept/libORV3D.so")));
        // Loading again does nothing.
        QVERIFY(Load3dLook());
        QWidget window;
        Look3dWindow(&window);
        Look3dDialog(&window);
        Look3dControl(&window);
        Look3dWindow(nullptr);
        Unload3dLook();
        QVERIFY(!Is3dLookActive());
        QVERIFY(!Resident(library));
        Unload3dLook(); // a second unload is harmless
        Look3dControl(&window);
        const QStringList want{QStringLiteral("register 0 0"),   QStringLiteral("enable 0 0"),
                               QStringLiteral("window 0 65535"), QStringLiteral("dialog 65535 0"),
                               QStringLiteral("control 0 0"),    QStringLiteral("unregister 0 0")};
        QCOMPARE(Calls(), want);
    }

    // Without a chosen file the library is looked for beside the program first. A copy of this
    // test program in a scratch folder does the looking, so nothing is ever left beside the
    // real program, even when the check aborts.
    void foundBesideTheProgram() {
        if (qEnvironmentVariableIsSet("QS_LOOK_BESIDE_COPY")) {
            const QString beside = QDir(QCoreApplication::applicationDirPath())
                                       .filePath(QStringLiteral("libORV3D.so"));
            QVERIFY(QFile::copy(FakeLook("accept"), beside));
            const bool loaded = Load3dLook();
            const QString file = Loaded3dLookLibrary();
            Unload3dLook();
            QVERIFY(loaded);
            QCOMPARE(QFileInfo(file).absoluteFilePath(), QFileInfo(beside).absoluteFilePath());
            QCOMPARE(Calls().front(), QStringLiteral("register 0 0"));
            return;
        }
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString copy = scratch.filePath(QStringLiteral("look3d_copy"));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QS_LOOK_BESIDE_COPY"), QStringLiteral("1"));
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(copy, {QStringLiteral("foundBesideTheProgram")});
        QVERIFY2(run.waitForFinished(60000), "the copy did not finish");
        const QByteArray output = run.readAll();
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
                 output.constData());
        QVERIFY(!QFile::exists(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libORV3D.so"))));
    }

    // The project's own library gives the application its style and takes it back.
    void ownLibraryGivesAndTakesBackTheLook() {
        const QString before = QApplication::style()->name();
        Set3dLookLibrary(QStringLiteral(ORV3D_LIBRARY));
        QVERIFY(Load3dLook());
        QCOMPARE(QApplication::style()->objectName(), QStringLiteral("ORV3D"));
        QWidget dialog;
        Look3dDialog(&dialog);
        QVERIFY(dialog.property("orv3dLook").toBool());
        QVERIFY(dialog.autoFillBackground());
        // Fields get the two-pixel sunken frame in the look's grey, white and black.
        QLineEdit field;
        field.resize(60, 22);
        Look3dControl(&field);
        QImage image(field.size(), QImage::Format_RGB32);
        field.render(&image);
        QCOMPARE(image.pixelColor(0, 0), QColor(0x80, 0x80, 0x80));
        QCOMPARE(image.pixelColor(59, 21), QColor(Qt::white));
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::black));
        QCOMPARE(image.pixelColor(58, 20), QColor(0xC0, 0xC0, 0xC0));
        Unload3dLook();
        QVERIFY(!Is3dLookActive());
        QVERIFY(QApplication::style()->objectName() != QStringLiteral("ORV3D"));
        QCOMPARE(QApplication::style()->name(), before);
        // Loading again after the end works the same way.
        QVERIFY(Load3dLook());
        Unload3dLook();
    }
};

QTEST_MAIN(Look3dTest)
#include "look3d_test.moc"
