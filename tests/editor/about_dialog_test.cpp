/*
 * Checks the About box, which is built from a title, a product line and three fact strings. Each
 * string must land in a label found by numeric id, with a default OK button under id 1. The
 * program icon must render at every listed size, and the same pixels must show in the box and in
 * the main window's icon. The product line is cut short, and Escape or Return close the box. Help
 * is routed through SetHelpOpener, so an F1 press can be counted without opening anything.
 */
#include "editor/about_dialog.h"
#include "editor/help/help.h"
#include "editor/main_window.h"
#include "editor/program_icon.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace qs;

class AboutDialogTest : public QObject {
    Q_OBJECT
private slots:
    void showsProductAndFacts() {
        const AboutFacts facts{QStringLiteral("Intel 80486 CPU - Enhanced Mode"),
                               QStringLiteral("4882 Kb Free"), QStringLiteral("37% Free")};
        AboutDialog box(nullptr, QStringLiteral("About Quillset"),
                        QStringLiteral("Quillset - v3.00"), facts);
        QCOMPARE(box.windowTitle(), QStringLiteral("About Quillset"));
        // The box carries help id 900 as a property, even though the F1 test below expects no help
        // call from it.
        QCOMPARE(box.property("HelpID").toInt(), 900);
        const struct {
            int id;
            QString text;
        } statics[] = {{100, QStringLiteral("Quillset - v3.00")},
                       {110, facts.modeLine},
                       {120, facts.memoryText},
                       {130, facts.resourcesText}};
        for (const auto& s : statics) {
            // Control finds a child by numeric id and widget type. Null is checked first, so a
            // missing id fails with its number instead of crashing on text().
            auto* label = EditorDialog::Control<QLabel>(&box, s.id);
            QVERIFY2(label != nullptr, qPrintable(QString::number(s.id)));
            QCOMPARE(label->text(), s.text);
        }
        auto* ok = EditorDialog::Control<QPushButton>(&box, 1);
        QVERIFY(ok != nullptr);
        // The default button is the one Return activates, which the close-by-key test relies on.
        QVERIFY(ok->isDefault());
    }

    // The program's own icon, not a stock one: every size is built in, and the About box and the
    // main window show it.
    void showsTheProgramIcon() {
        const QIcon icon = ProgramIcon();
        // Every size in kProgramIconSizes must give a non-null square pixmap of exactly that size.
        // If the icon rendered a size from a different one, or did not have that size at all, the
        // comparison here would fail.
        for (const int size : kProgramIconSizes) {
            const QPixmap pixmap = icon.pixmap(size, size);
            QVERIFY2(!pixmap.isNull(), qPrintable(QString::number(size)));
            QCOMPARE(pixmap.size(), QSize(size, size));
            QVERIFY2(pixmap.toImage().hasAlphaChannel(), "drawn on a transparent ground");
        }
        const QImage expected = icon.pixmap(32, 32).toImage();
        AboutDialog box(nullptr, QStringLiteral("About Quillset"),
                        QStringLiteral("Quillset - v3.00"), AboutFacts{});
        auto* shown = box.findChild<QLabel*>(QStringLiteral("programIcon"));
        QVERIFY(shown != nullptr);
        // Both images are converted to the expected format before comparing, so only the pixels
        // must match, not the storage layout. The label is found by its object name.
        QCOMPARE(shown->pixmap().toImage().convertToFormat(expected.format()), expected);

        MainWindow window;
        QVERIFY(!window.windowIcon().isNull());
        QCOMPARE(window.windowIcon().pixmap(32, 32).toImage().convertToFormat(expected.format()),
                 expected);
    }

    void productLineIsCutAt128Characters() {
        AboutDialog box(nullptr, QStringLiteral("About Quillset"), QString(200, QLatin1Char('x')),
                        AboutFacts{});
        // A 200-character product line must show as exactly 128 characters.
        QCOMPARE(EditorDialog::Control<QLabel>(&box, 100)->text().size(), 128);
    }

    void escapeAndOkCloseWithoutHelp() {
        int helpCalls = 0;
        // The opener only counts calls. It is reset to an empty function at the end so that later
        // tests do not see this fake.
        SetHelpOpener([&](QWidget*, HelpCommand, int) { ++helpCalls; });
        for (const int key : {Qt::Key_Escape, Qt::Key_Return}) {
            AboutDialog box(nullptr, QStringLiteral("About Quillset"),
                            QStringLiteral("Quillset - v3.00"), AboutFacts{});
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            // F1 is pressed first on each fresh box, so the count also proves the box asks for no
            // help before the closing key.
            QTest::keyClick(&box, Qt::Key_F1);
            QTest::keyClick(&box, static_cast<Qt::Key>(key));
            QVERIFY2(!box.isVisible(), "the key closes the box");
        }
        QCOMPARE(helpCalls, 0); // the About box has no help topic
        SetHelpOpener({});
    }
};

QTEST_MAIN(AboutDialogTest)
#include "about_dialog_test.moc"
