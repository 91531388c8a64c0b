// DirChooser on a small directory tree with made-up drives: the list at the root and in a
// subdirectory, choosing "..", folders and drives, typing into the field, the keys, and the
// icon strip made the list's colour.
#include "controls/dirchooser.h"
#include "controls/icon_strip.h"
#include "fake_ui_helpers.h"
#include "util/drives.h"

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace qs;

namespace {

// Test fixture with a scratch tree, a FakeUi that records message boxes and beeps, and a top-level
// widget that owns the DirChooser. Members are destroyed in reverse order, so the dialog and its
// chooser go first while the FakeUi is still installed and the tree still exists. The drive source
// lambda captures this, so it must not outlive the fixture.
struct Chooser {
    test::FakeUi ui;
    QTemporaryDir tree;
    // Declared after ui and tree so it is destroyed before them, taking the chooser with it.
    std::unique_ptr<QWidget> dialog = std::make_unique<QWidget>();
    DirChooser* chooser = nullptr; // owned by the dialog

    Chooser() {
        // tree/Alpha/Sub, tree/beta, tree/.hidden, tree/file.txt
        QDir(tree.path()).mkpath(QStringLiteral("Alpha/Sub"));
        QDir(tree.path()).mkpath(QStringLiteral("beta"));
        QDir(tree.path()).mkpath(QStringLiteral(".hidden"));
        // A plain file and a hidden folder beside the two visible folders: listInASubdirectory
        // expects neither of them in the list.
        QFile file(tree.filePath(QStringLiteral("file.txt")));
        (void)file.open(QIODevice::WriteOnly);
        // transferText later reads 110 back as the controlId property and 255 as the field's
        // maxLength.
        chooser = new DirChooser(dialog.get(), 110, 256);
        // Replaces the host's drives with four fixed entries so the list is the same on every
        // machine. The number in each entry comes back as the x of that drive row's icon cell, at
        // y 32: 16, 0, 32 and 48 in listInASubdirectory. The last drive lies inside the tree, so
        // its row text holds the scratch path.
        chooser->SetDriveSource([this] {
            return std::vector<ChooserDrive>{
                {QStringLiteral("/"), 16, QStringLiteral("System")},
                {QStringLiteral("/media/floppy"), 0, QString()},
                {QStringLiteral("/mnt/cd"), 32, QStringLiteral("cd-rom")},
                {tree.filePath(QStringLiteral("beta")), 48, QStringLiteral("server:/Export")},
            };
        });
        chooser->setGeometry(0, 0, 300, 24);
        dialog->resize(320, 60);
        // A shown, exposed window is needed before the key, focus and popup tests can deliver
        // events to it.
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // The tree's path with symbolic links resolved. This is the form the tests expect from
    // CurrentPath and the field, because the temporary directory's own path may pass through a
    // link.
    QString Root() const { return QDir(tree.path()).canonicalPath(); }

    QStringList Texts() const {
        QStringList texts;
        for (int i = 0; i < chooser->count(); ++i) {
            texts << chooser->itemText(i);
        }
        return texts;
    }

    // kIconCellRole packs a cell as x in the high 16 bits and y in the low 16. For example, (16 <<
    // 16) | 32 unpacks to QPoint(16, 32).
    QPoint Cell(int row) const {
        const auto cell = chooser->itemData(row, DirChooser::kIconCellRole).toUInt();
        return {static_cast<int>(cell >> 16), static_cast<int>(cell & 0xFFFF)};
    }

    // Exact, whole-text match, so "alpha" does not find "alpha/x". Returns -1 when no row has that
    // text.
    int Row(const QString& text) const { return chooser->findText(text, Qt::MatchExactly); }

    QLineEdit* Edit() const { return chooser->lineEdit(); }

    // Where a user's keys go: the focus widget once the chooser has the focus (the combo box
    // takes the keys of its field and passes on what it does not handle itself).
    QWidget* Keys() const {
        chooser->setFocus();
        QWidget* focus = QApplication::focusWidget();
        // Falls back to the chooser itself when no widget holds the focus, for example while the
        // window is not active.
        return focus != nullptr ? focus : chooser;
    }
};

// The first three drive rows as shown: a description is appended in lower case after a blank, and
// an empty description leaves the bare root. The fourth drive's row depends on the scratch path,
// so tests append it themselves.
const QStringList kDriveRows{QStringLiteral("/ system"), QStringLiteral("/media/floppy"),
                             QStringLiteral("/mnt/cd cd-rom")};

} // namespace

// Each slot builds its own Chooser, so nothing carries over between tests. A slot ending in _data
// supplies the rows for the slot of the same name.
class DirChooserTest : public QObject {
    Q_OBJECT
private slots:
    // At the tree's root the list is "..", then the visible folders in lower case, then every
    // drive. Expected cells: ".." at (0,16), folders at (48,16), drives at y 32 with x taken from
    // the drive source. The field shows the full path with the cursor at its end and nothing
    // selected, and row 0 is current.
    void listInASubdirectory() {
        Chooser c;
        QVERIFY(c.chooser->SetPath(c.Root()));
        QStringList want{QStringLiteral(".."), QStringLiteral("alpha"), QStringLiteral("beta")};
        want << kDriveRows
             << (c.tree.filePath(QStringLiteral("beta")) + QStringLiteral(" server:/export"));
        QCOMPARE(c.Texts(), want);
        QCOMPARE(c.Cell(0), QPoint(0, 16));
        QCOMPARE(c.Cell(1), QPoint(48, 16));
        QCOMPARE(c.Cell(2), QPoint(48, 16));
        QCOMPARE(c.Cell(3), QPoint(16, 32));
        QCOMPARE(c.Cell(4), QPoint(0, 32));
        QCOMPARE(c.Cell(5), QPoint(32, 32));
        QCOMPARE(c.Cell(6), QPoint(48, 32));
        QCOMPARE(c.chooser->CurrentPath(), c.Root());
        QCOMPARE(c.Edit()->text(), c.Root());
        QCOMPARE(c.Edit()->cursorPosition(), c.Root().size());
        QVERIFY(!c.Edit()->hasSelectedText());
        QCOMPARE(c.chooser->currentIndex(), 0);
    }

    // At "/" there is no parent row, so row 0 is already a folder with cell (48,16). The count
    // exceeds the three fixed drive rows because "/" also lists folders.
    void rootHasNoParentEntry() {
        Chooser c;
        c.chooser->SetPath(QStringLiteral("/"));
        QVERIFY(c.Row(QStringLiteral("..")) < 0);
        QVERIFY(c.chooser->count() > kDriveRows.size());
        QCOMPARE(c.chooser->CurrentPath(), QStringLiteral("/"));
        QCOMPARE(c.Cell(0), QPoint(48, 16));
    }

    void missingPathListsOnlyDrives() {
        Chooser c;
        // "nothing/../nothing/here/" is expected to show in the field as Root + "/nothing/here":
        // the ".." step collapses and the trailing slash goes. The list holds only the four
        // drives, and no message box appears.
        const QString missing = c.Root() + QStringLiteral("/nothing/../nothing/here/");
        c.chooser->SetPath(missing);
        QCOMPARE(c.Texts().mid(0, 3), kDriveRows);
        QCOMPARE(c.chooser->count(), 4);
        QCOMPARE(c.Edit()->text(), c.Root() + QStringLiteral("/nothing/here"));
        QCOMPARE(c.ui.messages.size(), qsizetype{0});
    }

    // An empty start means Root itself. An arrival starting with '/' is compared as is; any other
    // is taken relative to Root.
    void choosingEntriesMoves_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("arrives");
        QTest::newRow("parent") << "Alpha/Sub"
                                << ".."
                                << "Alpha";
        // The row reads "alpha", but the chooser must arrive at the folder's real name "Alpha".
        QTest::newRow("subdirectory keeps the real case") << ""
                                                          << "alpha"
                                                          << "Alpha";
        QTest::newRow("drive") << "Alpha"
                               << "/mnt/cd cd-rom"
                               << "/mnt/cd";
    }

    void choosingEntriesMoves() {
        QFETCH(QString, start);
        QFETCH(QString, entry);
        QFETCH(QString, arrives);
        Chooser c;
        c.chooser->SetPath(start.isEmpty() ? c.Root() : c.Root() + QLatin1Char('/') + start);
        const int row = c.Row(entry);
        QVERIFY(row >= 0);
        // SelectItem returns true when the row's text led to a move; CurrentPath and the field
        // must then agree.
        QVERIFY(c.chooser->SelectItem(row));
        const QString want =
            arrives.startsWith(QLatin1Char('/')) ? arrives : c.Root() + QLatin1Char('/') + arrives;
        QCOMPARE(c.chooser->CurrentPath(), want);
        QCOMPARE(c.Edit()->text(), want);
    }

    // Rows -1 and count() lie outside the list, and row 1 has its text blanked. Each call must
    // return false and leave the folder as it was.
    void selectItemWithoutTextFails() {
        Chooser c;
        c.chooser->SetPath(c.Root());
        QVERIFY(!c.chooser->SelectItem(-1));
        QVERIFY(!c.chooser->SelectItem(c.chooser->count()));
        c.chooser->setItemText(1, QString());
        QVERIFY(!c.chooser->SelectItem(1));
        QCOMPARE(c.chooser->CurrentPath(), c.Root());
    }

    // Typed letters keep their case (a case-sensitive host needs the real name); a path in
    // another case still finds mixed-case folders.
    void typedPathFindsFoldersWhateverTheirCase() {
        // The field keeps the typed case until Return. After Return, both the path and the field
        // show the real names, the list starts with ".." again, and the last notification is
        // kSelectionChange, with no beep.
        Chooser c;
        c.chooser->SetPath(c.Root());
        QSignalSpy codes(c.chooser, &DirChooser::notification);
        c.Edit()->clear();
        QTest::keyClicks(c.Edit(), QStringLiteral("ALPHA/sUB"));
        QCOMPARE(c.Edit()->text(), QStringLiteral("ALPHA/sUB"));
        QTest::keyClick(c.Edit(), Qt::Key_Return);
        QCOMPARE(c.chooser->CurrentPath(), c.Root() + QStringLiteral("/Alpha/Sub"));
        QCOMPARE(c.Edit()->text(), c.Root() + QStringLiteral("/Alpha/Sub"));
        QCOMPARE(c.Texts().front(), QStringLiteral(".."));
        QCOMPARE(codes.last().front().toInt(), int(DirChooser::kSelectionChange));
        QCOMPARE(c.ui.beeps, 0);
    }

    void relativePathIsTakenFromTheDirectoryShown() {
        Chooser c;
        c.chooser->SetPath(c.Root());
        // setText bypasses typing; Return resolves "alpha" against the folder shown, reaching Root
        // + "/Alpha".
        c.Edit()->setText(QStringLiteral("alpha"));
        QTest::keyClick(c.Edit(), Qt::Key_Return);
        QCOMPARE(c.chooser->CurrentPath(), c.Root() + QStringLiteral("/Alpha"));
    }

    // Typed as a user types: into the combo box, which holds the keyboard for its field.
    void refusedCharactersBeep() {
        Chooser c;
        c.chooser->SetPath(c.Root());
        c.Edit()->clear();
        // Eleven characters, each sent in a separate click through Keys(), so the test expects
        // exactly eleven beeps and an empty field.
        const QString refused = QStringLiteral("?*,=+<>|\"[]");
        for (const QChar ch : refused) {
            QTest::keyClicks(c.Keys(), QString(ch));
        }
        QCOMPARE(c.Edit()->text(), QString());
        QCOMPARE(c.ui.beeps, refused.size());
        // The host's separator, blanks and other characters go in.
        QTest::keyClicks(c.Keys(), QStringLiteral("/a-b_c.d\\ My Disk"));
        QCOMPARE(c.Edit()->text(), QStringLiteral("/a-b_c.d\\ My Disk"));
        QCOMPARE(c.ui.beeps, refused.size());
    }

    // A folder whose name holds a blank is reached by typing its name.
    void typedPathWithBlanks() {
        Chooser c;
        QVERIFY(QDir(c.tree.path()).mkpath(QStringLiteral("My Disk/Sub Dir")));
        c.chooser->SetPath(c.Root());
        c.Edit()->clear();
        // Typed in lower case; Return must reach the real "My Disk/Sub Dir", blanks included.
        QTest::keyClicks(c.Keys(), QStringLiteral("my disk/sub dir"));
        QTest::keyClick(c.Keys(), Qt::Key_Return);
        QCOMPARE(c.chooser->CurrentPath(), c.Root() + QStringLiteral("/My Disk/Sub Dir"));
    }

    void enterWithAnEmptyFieldDoesNothing() {
        Chooser c;
        c.chooser->SetPath(c.Root());
        c.Edit()->clear();
        const QStringList before = c.Texts();
        QSignalSpy codes(c.chooser, &DirChooser::notification);
        // Return on an empty field must leave the list, the folder and the field untouched and
        // emit no notification at all.
        QTest::keyClick(c.Edit(), Qt::Key_Return);
        QCOMPARE(c.Texts(), before);
        QCOMPARE(c.chooser->CurrentPath(), c.Root());
        QCOMPARE(codes.count(), 0);
        QCOMPARE(c.Edit()->text(), QString());
    }

    void textChangesAreNotified() {
        Chooser c;
        c.chooser->SetPath(c.Root());
        QSignalSpy codes(c.chooser, &DirChooser::notification);
        // One typed character must produce exactly one notification, with code kEditChange.
        QTest::keyClicks(c.Edit(), QStringLiteral("x"));
        QCOMPARE(codes.count(), 1);
        QCOMPARE(codes.front().front().toInt(), int(DirChooser::kEditChange));
    }

    // While the list is closed the up, down and page keys leave field, selection and folder
    // alone, whether they reach the combo box (as a user's keys do) or its field.
    void arrowKeysActOnlyOnAnOpenList_data() {
        // toField false sends the keys through Keys(), as a user's keys arrive; true sends them
        // straight to the line edit.
        QTest::addColumn<bool>("toField");
        QTest::newRow("combo box") << false;
        QTest::newRow("field") << true;
    }
    void arrowKeysActOnlyOnAnOpenList() {
        QFETCH(bool, toField);
        Chooser c;
        c.chooser->SetPath(c.Root());
        QSignalSpy codes(c.chooser, &DirChooser::notification);
        QWidget* target = toField ? static_cast<QWidget*>(c.Edit()) : c.Keys();
        // After every key the test checks that row 0 is current and that the field and folder are
        // unchanged. Across all six keys there must be no notification.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown,
                                  Qt::Key_PageUp, Qt::Key_Down}) {
            QTest::keyClick(target, key);
            QCOMPARE(c.chooser->currentIndex(), 0);
            QCOMPARE(c.Edit()->text(), c.Root());
            QCOMPARE(c.chooser->CurrentPath(), c.Root());
        }
        QCOMPARE(codes.count(), 0);
        // Alt+Down opens the list; there Down moves the list's row, not the folder.
        QTest::keyClick(c.Keys(), Qt::Key_Down, Qt::AltModifier);
        // QTRY_VERIFY polls, because the popup may appear only after further event processing.
        QTRY_VERIFY(c.chooser->ListShown());
        QTest::keyClick(c.chooser->view(), Qt::Key_Down);
        QCOMPARE(c.chooser->view()->currentIndex().row(), 1);
        QCOMPARE(c.Edit()->text(), c.Root());
        QCOMPARE(c.chooser->CurrentPath(), c.Root());
        QCOMPARE(c.ui.beeps, 0);
    }

    // Enter with the list open moves to the typed path, not to the row the list shows.
    void enterInTheOpenListMovesToTheTypedPath() {
        Chooser c;
        c.chooser->SetPath(c.Root() + QStringLiteral("/Alpha"));
        c.Edit()->clear();
        // The typed path differs from the folder shown (Alpha). Enter must go to the typed beta,
        // not to whatever row the open list marks.
        QTest::keyClicks(c.Keys(), c.Root() + QStringLiteral("/beta"));
        QSignalSpy codes(c.chooser, &DirChooser::notification);
        QTest::keyClick(c.Keys(), Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(c.chooser->ListShown());
        QCOMPARE(c.Edit()->text(), c.Root() + QStringLiteral("/beta"));
        QTest::keyClick(c.chooser->view(), Qt::Key_Return);
        QVERIFY(!c.chooser->ListShown());
        QCOMPARE(c.chooser->CurrentPath(), c.Root() + QStringLiteral("/beta"));
        QCOMPARE(c.Edit()->text(), c.Root() + QStringLiteral("/beta"));
        // As after Enter in the closed list: the field's new text, then the selection change;
        // never a chosen row.
        QVERIFY(!codes.isEmpty());
        QCOMPARE(codes.last().front().toInt(), int(DirChooser::kSelectionChange));
        for (const QList<QVariant>& code : codes) {
            QVERIFY(code.front().toInt() != DirChooser::kDoubleClick);
        }
    }

    void openListChoosesWithSpaceAndDoesNotCopyRows() {
        Chooser c;
        c.chooser->SetPath(c.Root());
        // Opens the list without a key, so row 0 is current when the spy starts.
        c.chooser->showPopup();
        QVERIFY(c.chooser->ListShown());
        QAbstractItemView* list = c.chooser->view();
        QSignalSpy codes(c.chooser, &DirChooser::notification);
        // Typed text does not move the selection; moving does not touch the field.
        list->keyboardSearch(QStringLiteral("b"));
        QCOMPARE(list->currentIndex().row(), 0);
        list->setCurrentIndex(list->model()->index(1, 0));
        QCOMPARE(c.Edit()->text(), c.Root());
        // Space chooses the current row, here "alpha": the list closes, the folder becomes Root +
        // "/Alpha", and the last code is kDoubleClick.
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(!c.chooser->ListShown());
        QCOMPARE(c.chooser->CurrentPath(), c.Root() + QStringLiteral("/Alpha"));
        QVERIFY(codes.count() >= 1);
        QCOMPARE(codes.last().front().toInt(), int(DirChooser::kDoubleClick));
    }

    void clickingARowInTheOpenListChoosesIt() {
        Chooser c;
        c.chooser->SetPath(c.Root() + QStringLiteral("/Alpha"));
        c.chooser->showPopup();
        QAbstractItemView* list = c.chooser->view();
        // Finds the ".." row's rectangle in the open list. A valid rect shows the row is visible
        // to click.
        const QRect row = list->visualRect(list->model()->index(c.Row(QStringLiteral("..")), 0));
        QVERIFY(row.isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        // QTRY_COMPARE waits, because the click's choice may be handled after further events.
        QTRY_COMPARE(c.chooser->CurrentPath(), c.Root());
        QCOMPARE(c.Edit()->text(), c.Root());
    }

    void activatingARowChoosesIt() {
        Chooser c;
        c.chooser->SetPath(c.Root() + QStringLiteral("/Alpha"));
        QSignalSpy chosen(c.chooser, &DirChooser::itemChosen);
        // Emits the combo box's activated signal directly, as Qt does for a chosen row. The
        // chooser must move to the parent and emit itemChosen exactly once.
        emit c.chooser->activated(c.Row(QStringLiteral("..")));
        QCOMPARE(c.chooser->CurrentPath(), c.Root());
        QCOMPARE(chosen.count(), 1);
    }

    // Only mounts a user would pick: removable media, CD-ROMs, network shares, fixed disks that
    // hold files; not RAM disks, bind mounts or the host's machinery.
    void offeredMounts_data() {
        QTest::addColumn<QString>("mountPoint");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("removable");
        QTest::addColumn<bool>("offered");
        const int fixed = DriveKinds::kFixed;
        QTest::newRow("root") << "/" << fixed << false << true;
        QTest::newRow("home disk") << "/home" << fixed << false << true;
        QTest::newRow("data disk") << "/srv/data" << fixed << false << true;
        QTest::newRow("usb stick") << "/run/media/ann/STICK" << fixed << true << true;
        QTest::newRow("media under /run") << "/run/media/ann/DISK" << fixed << false << true;
        QTest::newRow("cd-rom") << "/media/cdrom" << int(DriveKinds::kCdRom) << false << true;
        QTest::newRow("share") << "/net/share" << int(DriveKinds::kNetwork) << false << true;
        QTest::newRow("shared memory") << "/dev/shm" << int(DriveKinds::kRamDisk) << false << false;
        QTest::newRow("cgroup tree") << "/sys/fs/cgroup" << fixed << false << false;
        QTest::newRow("run") << "/run/lock" << fixed << false << false;
        QTest::newRow("boot") << "/boot/efi" << fixed << false << false;
        QTest::newRow("bind mount")
            << "/srv/copy" << int(DriveKinds::kSubstituted) << false << false;
        QTest::newRow("container file") << "/etc/hosts" << fixed << false << false;
        QTest::newRow("device-like name outside /dev") << "/devices" << fixed << false << true;
    }
    void offeredMounts() {
        QFETCH(QString, mountPoint);
        QFETCH(int, kind);
        QFETCH(bool, removable);
        QFETCH(bool, offered);
        QCOMPARE(ChooserOffersMount(mountPoint.toStdString(), static_cast<std::uint8_t>(kind),
                                    removable),
                 offered);
    }

    // Every host drive has a description, and the home folder is among them.
    void hostDrivesAreDescribed() {
        // Uses the real host's drives, not the fixture's. Every root needs a description, none may
        // lie under /dev/ or /sys/, and the home folder must be among them.
        const std::vector<ChooserDrive> drives = HostChooserDrives();
        bool home = false;
        for (const ChooserDrive& drive : drives) {
            QVERIFY2(!drive.description.isEmpty(), qPrintable(drive.root));
            QVERIFY2(!drive.root.startsWith(QStringLiteral("/dev/")) &&
                         !drive.root.startsWith(QStringLiteral("/sys/")),
                     qPrintable(drive.root));
            home = home || drive.root == QDir::homePath();
        }
        QVERIFY(home);
    }

    // The expected column for each drive kind. A substituted drive takes the column of its
    // physical kind, for example a CD-ROM's 32. Removable fixed disks, floppies, unrecognised
    // kinds and a substitute of a substitute fall back to 0.
    void driveIconColumns_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("removable");
        QTest::addColumn<int>("physical");
        QTest::addColumn<int>("column");
        QTest::newRow("fixed") << int(DriveKinds::kFixed) << false << 0 << 16;
        QTest::newRow("cd-rom") << int(DriveKinds::kCdRom) << false << 0 << 32;
        QTest::newRow("network") << int(DriveKinds::kNetwork) << false << 0 << 48;
        QTest::newRow("ram disk") << int(DriveKinds::kRamDisk) << false << 0 << 64;
        QTest::newRow("floppy") << int(DriveKinds::kFloppy1440K) << false << 0 << 0;
        QTest::newRow("unrecognised") << int(DriveKinds::kUnrecognised) << false << 0 << 0;
        QTest::newRow("removable fixed") << int(DriveKinds::kFixed) << true << 0 << 0;
        QTest::newRow("substituted on cd-rom")
            << int(DriveKinds::kSubstituted) << false << int(DriveKinds::kCdRom) << 32;
        QTest::newRow("substituted on substituted")
            << int(DriveKinds::kSubstituted) << false << int(DriveKinds::kSubstituted) << 0;
    }

    void driveIconColumns() {
        QFETCH(int, kind);
        QFETCH(bool, removable);
        QFETCH(int, physical);
        QFETCH(int, column);
        QCOMPARE(DriveIconColumn(static_cast<std::uint8_t>(kind), removable,
                                 static_cast<std::uint8_t>(physical)),
                 column);
    }

    void hostDrivesIncludeTheRoot() {
        bool root = false;
        for (const ChooserDrive& drive : HostChooserDrives()) {
            root = root || drive.root == QLatin1String("/");
        }
        QVERIFY(root);
    }

    // The strip's one background colour becomes the list's colour, the pictures stay.
    void iconStripTakesTheListColour() {
        Chooser c;
        // The unaltered strip, 80 by 48, is kept to compare against the one the chooser recolours.
        const QImage raw = MakeIconStrip();
        QCOMPARE(raw.size(), QSize(80, 48));
        QPalette pal = c.chooser->palette();
        // A colour unlikely to occur in the pictures, so every background pixel can be checked
        // against it exactly.
        pal.setColor(QPalette::Base, QColor(1, 200, 3));
        c.chooser->setPalette(pal);
        const QImage& strip = c.chooser->IconStrip();
        int background = 0;
        int changed = 0;
        // Each pixel that is background in the raw strip must take the new colour. Every other
        // pixel must keep its exact value, so only the background changes.
        for (int y = 0; y < raw.height(); ++y) {
            for (int x = 0; x < raw.width(); ++x) {
                if (raw.pixelColor(x, y) == IconStripBackground()) {
                    ++background;
                    changed += strip.pixelColor(x, y) == QColor(1, 200, 3) ? 1 : 0;
                } else {
                    QCOMPARE(strip.pixel(x, y), raw.pixel(x, y));
                }
            }
        }
        QCOMPARE(changed, background);
        // Every cell the chooser uses holds a picture.
        const QPoint cells[] = {{0, 16}, {48, 16}, {0, 32}, {16, 32}, {32, 32}, {48, 32}, {64, 32}};
        for (const QPoint& cell : cells) {
            int picture = 0;
            for (int y = 0; y < kIconCell; ++y) {
                for (int x = 0; x < kIconCell; ++x) {
                    picture += raw.pixelColor(cell.x() + x, cell.y() + y) != IconStripBackground();
                }
            }
            QVERIFY2(picture > 10, qPrintable(QStringLiteral("%1,%2").arg(cell.x()).arg(cell.y())));
        }
    }

    void floodFillStaysInItsArea() {
        // A 6 by 3 white image with a black column at x 2. A fill from (0,0) must reach (1,2),
        // keep the wall black and leave (3,0), beyond the wall, white.
        QImage image(6, 3, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 0; y < 3; ++y) {
            image.setPixelColor(2, y, Qt::black); // a wall
        }
        FloodFill(image, QPoint(0, 0), Qt::red);
        QCOMPARE(image.pixelColor(1, 2), QColor(Qt::red));
        QCOMPARE(image.pixelColor(2, 1), QColor(Qt::black));
        QCOMPARE(image.pixelColor(3, 0), QColor(Qt::white));
    }

    void itemHeightHoldsTheIcon() {
        Chooser c;
        c.chooser->SetPath(c.Root());
        QStyleOptionViewItem option;
        option.font = c.chooser->font();
        // The delegate's hint for row 0 must be tall enough for both an icon cell and a line of
        // the chooser's font.
        const QSize hint =
            c.chooser->itemDelegate()->sizeHint(option, c.chooser->model()->index(0, 0));
        QVERIFY(hint.height() >= kIconCell);
        QVERIFY(hint.height() >= QFontMetrics(option.font).height());
    }

    void tabMovesToTheNextControl() {
        Chooser c;
        auto* next = new QLineEdit(c.dialog.get()); // owned by the dialog
        next->move(0, 30);
        next->show();
        // Focus moves only inside an active window, so the test waits for activation before
        // pressing Tab.
        c.dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(c.dialog.get()));
        c.Edit()->setFocus();
        QTest::keyClick(c.Edit(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(next));
        // Backtab from the next control must return to the chooser itself, the focus widget, with
        // no beep on either step.
        QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(c.chooser));
        QCOMPARE(c.ui.beeps, 0);
    }

    void transferText() {
        Chooser c;
        // The transfer text set here must come back unchanged from TransferText.
        c.chooser->SetTransferText(c.Root() + QStringLiteral("/beta"));
        QCOMPARE(c.chooser->TransferText(), c.Root() + QStringLiteral("/beta"));
        QCOMPARE(c.chooser->property("controlId").toInt(), 110);
        QCOMPARE(c.Edit()->maxLength(), 255);
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot in turn. The
// moc include below supplies the slot metadata.
QTEST_MAIN(DirChooserTest)
#include "dirchooser_test.moc"
