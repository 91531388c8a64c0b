// The four settings dialogs: their controls, transfer on OK only, and the lower-case fields.
#include "editor/settings/settings_dialogs.h"
#include "editor/widgets/editor_dialog.h"
#include "project/project.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace qs;

namespace {

// Returns a button's text, or an empty string for any other control, so a spec that expects button
// text fails on a control that is not a button.
QString TextOf(QWidget* control) {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        return button->text();
    }
    return {};
}

// The label whose buddy is `edit`.
QString LabelFor(const QWidget* dialog, const QWidget* edit) {
    // Returns the text of the first label found whose buddy is the edit, or an empty string when
    // no label points at it.
    const auto labels = dialog->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->buddy() == edit) {
            return label->text();
        }
    }
    return {};
}

// Collects the title of every group box under the dialog, in the order findChildren returns them;
// controls compares the whole list, so order and count both matter.
QStringList GroupTitles(const QWidget* dialog) {
    QStringList titles;
    const auto groups = dialog->findChildren<QGroupBox*>();
    for (QGroupBox* group : groups) {
        titles.append(group->title());
    }
    return titles;
}

} // namespace

class SettingsDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void controls_data();
    void controls();
    void backgroundOkStoresTypedLowerCase();
    void backgroundCancelLeavesRecord();
    void backgroundEmptyBitmapAccepted();
    void readMeRoundTrip();
    void brandingKeepsCase();
    void customProcessingLowersFileNames();
    void fieldsHoldAtMost255();
    void unknownCommandMakesNoDialog();
};

// Each spec is parsed by controls: '=' marks a button with its exact text, and ':' marks an edit
// named by its buddy label's text. Ampersands mark mnemonics and are part of the expected text.
void SettingsDialogsTest::controls_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("buttons"); // "id=text" for buttons, "id:label" for edits
    QTest::addColumn<QStringList>("groups");
    QTest::newRow("Background") << 200 << "Background"
                                << QStringList{"100=None",  "110=Bitmap",        "120=Dithered",
                                               "130=Tiled", "140:Bitm&ap File:", "1=OK",
                                               "2=Cancel"}
                                << QStringList{"&Background"};
    QTest::newRow("ReadMe Viewer") << 210 << "ReadMe Viewer"
                                   << QStringList{"100:&File:",
                                                  "110=Default",
                                                  "120=System",
                                                  "130=ANSI",
                                                  "140=OEM",
                                                  "150=&Resizable Window",
                                                  "160=&Display at start",
                                                  "1=OK",
                                                  "2=Cancel"}
                                   << QStringList{"F&ont"};
    // Branding and Custom Processing have no group boxes, so their group list must come back
    // empty.
    QTest::newRow("Branding") << 270 << "Branding"
                              << QStringList{"100=Brand &source disk",
                                             "110=Brand &destination .ini file",
                                             "120:.INI &File:",
                                             "130:S&ection:",
                                             "1=OK",
                                             "2=Cancel"}
                              << QStringList{};
    QTest::newRow("Custom Processing") << 290 << "Custom Processing"
                                       << QStringList{"100:Custom &DLL:", "110=Comp&ressed",
                                                      "120:End &Program:", "1=OK", "2=Cancel"}
                                       << QStringList{};
}

void SettingsDialogsTest::controls() {
    QFETCH(int, command);
    QFETCH(QString, caption);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, groups);
    ApplicationSettings settings;
    std::unique_ptr<SettingsDialog> dialog = MakeSettingsDialog(command, nullptr, settings);
    QVERIFY(dialog != nullptr);
    dialog->show();
    QCOMPARE(dialog->windowTitle(), caption);
    // Each dialog carries its command number as the HelpID property, e.g. 200 for Background.
    QCOMPARE(dialog->property("HelpID").toInt(), command);
    for (const QString& spec : buttons) {
        // A spec is an edit when its first ':' comes before any '=' or there is no '='.
        // "140:Bitm&ap File:" gives id 140 and text "Bitm&ap File:", since section keeps
        // everything after the first separator; "1=OK" gives button 1 with the text OK.
        const bool isEdit =
            spec.contains(':') && (spec.indexOf(':') < spec.indexOf('=') || !spec.contains('='));
        const QChar separator = isEdit ? QLatin1Char(':') : QLatin1Char('=');
        const int id = spec.section(separator, 0, 0).toInt();
        const QString text = spec.section(separator, 1);
        QWidget* control = EditorDialog::FindControl(dialog.get(), id);
        QVERIFY2(control != nullptr, qPrintable(spec));
        if (isEdit) {
            auto* edit = qobject_cast<QLineEdit*>(control);
            QVERIFY2(edit != nullptr, qPrintable(spec));
            QCOMPARE(LabelFor(dialog.get(), edit), text);
            // Every edit in all four dialogs must cap input at 255 characters.
            QCOMPARE(edit->maxLength(), 255);
        } else {
            QCOMPARE(TextOf(control), text);
        }
    }
    QCOMPARE(GroupTitles(dialog.get()), groups);
}

void SettingsDialogsTest::backgroundOkStoresTypedLowerCase() {
    BackgroundSettings record; // dithered by default
    BackgroundDialog dialog(nullptr, record);
    dialog.show();
    // The default record shows the Dithered radio button (id 120) checked before anything is
    // clicked.
    QCOMPARE(EditorDialog::Control<QRadioButton>(&dialog, 120)->isChecked(), true);
    EditorDialog::Control<QRadioButton>(&dialog, 110)->click();
    QTest::keyClicks(EditorDialog::Control<QLineEdit>(&dialog, 140), "Splash.BMP");
    // Only the OK click writes the values back. The four background flags end up exclusive with
    // Bitmap set, and the typed "Splash.BMP" is stored in lower case.
    EditorDialog::Control<QPushButton>(&dialog, 1)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!record.BackgroundNone);
    QVERIFY(record.BackgroundBitmap);
    QVERIFY(!record.BackgroundDithered);
    QVERIFY(!record.BackgroundTiled);
    QCOMPARE(record.BitmapFile, std::string("splash.bmp"));
}

void SettingsDialogsTest::backgroundCancelLeavesRecord() {
    BackgroundSettings record;
    record.BitmapFile = "Logo.BMP"; // as loaded: the field shows it unchanged
    const BackgroundSettings before = record;
    BackgroundDialog dialog(nullptr, record);
    dialog.show();
    QCOMPARE(EditorDialog::Control<QLineEdit>(&dialog, 140)->text(), QStringLiteral("Logo.BMP"));
    EditorDialog::Control<QRadioButton>(&dialog, 130)->click();
    QTest::keyClicks(EditorDialog::Control<QLineEdit>(&dialog, 140), "X");
    // The radio button is changed and text is typed, then Escape is pressed; every member of the
    // record must still be as it was, compared as a whole.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(record == before);
}

void SettingsDialogsTest::backgroundEmptyBitmapAccepted() {
    BackgroundSettings record;
    record.BitmapFile = "old.bmp";
    BackgroundDialog dialog(nullptr, record);
    dialog.show();
    EditorDialog::Control<QRadioButton>(&dialog, 110)->click();
    EditorDialog::Control<QLineEdit>(&dialog, 140)->clear();
    // accept() is called directly rather than through the OK button. An empty bitmap name with
    // Bitmap chosen is still stored, replacing old.bmp with an empty string.
    dialog.accept();
    QVERIFY(record.BackgroundBitmap);
    QCOMPARE(record.BitmapFile, std::string());
}

void SettingsDialogsTest::readMeRoundTrip() {
    ReadMeSettings record;
    record.ReadMeFile = "readme.txt";
    record.FontDefault = false;
    record.FontOem = true;
    record.ReadMeAtStart = true;
    ReadMeDialog dialog(nullptr, record);
    dialog.show();
    // On load, FontOem maps to radio button 140 and ReadMeAtStart to check box 160.
    QVERIFY(EditorDialog::Control<QRadioButton>(&dialog, 140)->isChecked());
    QVERIFY(EditorDialog::Control<QCheckBox>(&dialog, 160)->isChecked());
    QVERIFY(!EditorDialog::Control<QCheckBox>(&dialog, 150)->isChecked());
    EditorDialog::Control<QRadioButton>(&dialog, 130)->click();
    EditorDialog::Control<QCheckBox>(&dialog, 150)->click();
    // The typed X lands after the existing text and is lower-cased on accept, giving readme.txtx.
    QTest::keyClicks(EditorDialog::Control<QLineEdit>(&dialog, 100), "X");
    dialog.accept();
    QCOMPARE(record.ReadMeFile, std::string("readme.txtx"));
    // Choosing ANSI clears the other three font flags, so exactly one of them is set.
    QVERIFY(!record.FontDefault && !record.FontSystem && record.FontAnsi && !record.FontOem);
    QVERIFY(record.ResizeReadMe);
    QVERIFY(record.ReadMeAtStart);
}

void SettingsDialogsTest::brandingKeepsCase() {
    BrandingSettings record;
    BrandingDialog dialog(nullptr, record);
    dialog.show();
    EditorDialog::Control<QCheckBox>(&dialog, 110)->click();
    QTest::keyClicks(EditorDialog::Control<QLineEdit>(&dialog, 120), "WIN.INI");
    QTest::keyClicks(EditorDialog::Control<QLineEdit>(&dialog, 130), "My Section");
    dialog.accept();
    QVERIFY(!record.BrandSourceDisk);
    QVERIFY(record.BrandDestinationIni);
    // Unlike the background and custom processing fields, the .INI file and the section are stored
    // exactly as typed.
    QCOMPARE(record.BrandIniFile, std::string("WIN.INI"));
    QCOMPARE(record.BrandSection, std::string("My Section"));
}

void SettingsDialogsTest::customProcessingLowersFileNames() {
    CustomSettings record;
    CustomProcessingDialog dialog(nullptr, record);
    dialog.show();
    QTest::keyClicks(EditorDialog::Control<QLineEdit>(&dialog, 100), "CUSTOM.DLL");
    EditorDialog::Control<QCheckBox>(&dialog, 110)->click();
    QTest::keyClicks(EditorDialog::Control<QLineEdit>(&dialog, 120), "Finish.EXE /Q");
    dialog.accept();
    QCOMPARE(record.InstallDll, std::string("custom.dll"));
    QVERIFY(record.InstallDllCompressed);
    // Lower-casing covers the whole field, arguments included: "Finish.EXE /Q" becomes "finish.exe
    // /q".
    QCOMPARE(record.EndProgram, std::string("finish.exe /q"));
}

void SettingsDialogsTest::fieldsHoldAtMost255() {
    BrandingSettings record;
    BrandingDialog dialog(nullptr, record);
    dialog.show();
    // Typing 300 characters stops at the edit's 255-character limit, so the stored section is 255
    // characters long.
    QTest::keyClicks(EditorDialog::Control<QLineEdit>(&dialog, 130),
                     QString(300, QLatin1Char('s')));
    dialog.accept();
    QCOMPARE(record.BrandSection.size(), std::size_t{255});
}

void SettingsDialogsTest::unknownCommandMakesNoDialog() {
    ApplicationSettings settings;
    // 220 is not one of the four commands 200, 210, 270 and 290, so no dialog is made and running
    // it returns false.
    QVERIFY(MakeSettingsDialog(220, nullptr, settings) == nullptr);
    QVERIFY(!RunSettingsDialog(220, nullptr, settings));
}

QTEST_MAIN(SettingsDialogsTest)
#include "settings_test.moc"
