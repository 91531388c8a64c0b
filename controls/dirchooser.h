// DirChooser: an editable combo box whose edit field holds a directory path and whose list
// offers ".." (except at the root), the subdirectories in lower case with the folder icon, and
// then the host's drives (its mounted file systems) with their kind's icon and description.
// Choosing an entry moves there; Enter with text in the field moves to that path.
#pragma once

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QStyledItemDelegate>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qs {

// One drive of the list: the mount point, the icon column of its kind in the strip's drive row
// and the text shown after it.
struct ChooserDrive {
    QString root;
    int iconColumn = 0;
    QString description;
};
using ChooserDriveSource = std::function<std::vector<ChooserDrive>()>;

// Icon column by drive kind (util/drives.h codes): fixed 16, CD-ROM 32, network 48, RAM disk 64,
// substituted the column of the drive behind it, removable media and everything else 0.
int DriveIconColumn(std::uint8_t kind, bool removable, std::uint8_t physicalKind);
// Whether the chooser lists a mount: removable media, CD-ROMs, network shares and fixed disks
// that hold files; not RAM disks, bind mounts or the host's own machinery (/dev, /proc, /sys,
// /run except its removable media, /boot, ...).
bool ChooserOffersMount(const std::string& mountPoint, std::uint8_t kind, bool removable);
// The host's drives from its mount table, as the chooser offers them, each with a description
// (its label, network source, "cd-rom", "removable" or "fixed disk"), and the home folder.
std::vector<ChooserDrive> HostChooserDrives();

// The list entry's 32-bit item data: the icon cell's y in the low, its x in the high 16 bits.
inline std::uint32_t PackIconCell(int x, int y) {
    return (static_cast<std::uint32_t>(x) << 16) | static_cast<std::uint32_t>(y & 0xFFFF);
}

class DirChooser;

// The combo box's own edit field: refused characters and the keys. Typed letters keep their case;
// blanks go in, as host folder names hold them.
class PathEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit PathEdit(DirChooser* chooser);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    DirChooser* chooser_;
};

// The drop-down list: never jumps to an entry that matches typed text.
class ChooserList : public QListView {
    Q_OBJECT
public:
    using QListView::QListView;
    void keyboardSearch(const QString& search) override;
};

// Paints an entry as the chooser draws its owner-drawn items: icon at left + 2, text after it.
class ChooserItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ChooserItemDelegate(DirChooser* chooser);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    DirChooser* chooser_;
};

class DirChooser : public QComboBox {
    Q_OBJECT
public:
    // The codes of the notifications sent to the dialog.
    enum Notification { kSelectionChange = 1, kDoubleClick = 2, kEditChange = 5 };
    enum EntryKind { kParentEntry, kDirectoryEntry, kDriveEntry };
    // Item data roles beside the text.
    static constexpr int kIconCellRole = Qt::UserRole;      // PackIconCell value
    static constexpr int kTargetRole = Qt::UserRole + 1;    // host path the entry leads to
    static constexpr int kEntryKindRole = Qt::UserRole + 2; // EntryKind

    DirChooser(QWidget* parent, int controlId, int textLength = 256);

    // Rebuilds the list for the directory path names and shows it in the field. Always true.
    bool SetPath(const QString& path);
    // Moves to the entry at index; false when it has no text.
    bool SelectItem(int index);
    // Puts text into the field, the caret after its end, nothing selected.
    void SetEditText(const QString& text);
    // The directory the list shows.
    QString CurrentPath() const { return current_; }
    // Dialog data exchange: reading gives the field as shown (at most 255 characters), writing
    // calls SetPath.
    QString TransferText() const;
    void SetTransferText(const QString& text) { SetPath(text); }

    // Where the drive entries come from (tests); empty: the host's mount table.
    void SetDriveSource(ChooserDriveSource source);

    // The icon strip with its background made the list's colour.
    const QImage& IconStrip() const { return strip_; }
    // Re-prepares the strip for the list's current colours.
    void PrepareBitmap();
    bool ListShown() const;
    void showPopup() override;

signals:
    // Every notification with its code, and the same by name.
    void notification(int code);
    void editChanged(const QString& text);
    void pathEntered();
    void itemChosen();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class PathEdit;
    void ChooseFromList(int index);
    void Notify(int code);

    PathEdit* edit_ = nullptr;    // owned by the combo box
    ChooserList* list_ = nullptr; // owned by the combo box
    QImage strip_;
    QString current_;
    ChooserDriveSource driveSource_;
    bool rebuilding_ = false;
};

} // namespace qs
