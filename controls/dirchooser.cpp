#include "controls/dirchooser.h"

#include "controls/icon_strip.h"
#include "controls/ui_services.h"
#include "platform/directory.h"
#include "util/drives.h"
#include "util/search.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <algorithm>
#include <system_error>
#include <utility>

namespace qs {

namespace {

// Refused in the path field: characters that cannot stand in a path the installer reads.
// The host's separator "/" is not among them: without it no path could be typed on the host;
// nor is the blank, which host folder names hold.
const QString kRefusedCharacters = QStringLiteral("?*,=+<>|\"[]");

// The keys with which a combo box steps through its entries.
bool IsStepKey(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
           key == Qt::Key_PageDown;
}

bool SameIgnoringAsciiCase(const QString& a, const QString& b) {
    if (a.size() != b.size()) {
        return false;
    }
    auto fold = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'A' && u <= u'Z') ? static_cast<char16_t>(u + (u'a' - u'A')) : u;
    };
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

// The names of the entries of directory; false when it cannot be read.
bool ListNames(const QString& directory, bool directoriesOnly, QStringList& names) {
    std::vector<platform::DirectoryEntry> entries;
    const QByteArray path = QFile::encodeName(directory);
    // A link to a directory counts as one, as the chooser always showed it.
    if (!platform::ListDirectory(path.constData(), entries,
                                 directoriesOnly ? platform::EntryFacts::kTarget
                                                 : platform::EntryFacts::kNone)
             .ok()) {
        return false;
    }
    for (const platform::DirectoryEntry& entry : entries) {
        if (directoriesOnly && !entry.facts.isDirectory) {
            continue;
        }
        names << QFile::decodeName(QByteArray::fromStdString(entry.name));
    }
    return true;
}

// A typed path on a case-sensitive host: every part that does not exist as written is matched
// against its directory's entries without regard to the case of a to z, as a DOS path would.
QString ResolveCase(const QString& path) {
    if (QFileInfo::exists(path)) {
        return path;
    }
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString built;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString next = built + QLatin1Char('/') + parts[i];
        if (!QFileInfo::exists(next)) {
            QStringList names;
            ListNames(built.isEmpty() ? QStringLiteral("/") : built, false, names);
            names.sort();
            const auto match = std::find_if(names.begin(), names.end(), [&](const QString& n) {
                return SameIgnoringAsciiCase(n, parts[i]);
            });
            if (match == names.end()) {
                return path; // the rest does not exist in any case
            }
            next = built + QLatin1Char('/') + *match;
        }
        built = next;
    }
    return built.isEmpty() ? QStringLiteral("/") : built;
}

QString ParentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString Join(const QString& directory, const QString& name) {
    return directory.endsWith(QLatin1Char('/')) ? directory + name
                                                : directory + QLatin1Char('/') + name;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Drives

int DriveIconColumn(std::uint8_t kind, bool removable, std::uint8_t physicalKind) {
    if (removable) {
        return 0;
    }
    switch (kind) {
    case DriveKinds::kFixed:
        return 16;
    case DriveKinds::kCdRom:
        return 32;
    case DriveKinds::kNetwork:
        return 48;
    case DriveKinds::kRamDisk:
        return 64;
    case DriveKinds::kSubstituted:
        return physicalKind == DriveKinds::kSubstituted
                   ? 0
                   : DriveIconColumn(physicalKind, false, physicalKind);
    default:
        return 0;
    }
}

bool ChooserOffersMount(const std::string& mountPoint, std::uint8_t kind, bool removable) {
    if (removable || kind == DriveKinds::kNetwork || kind == DriveKinds::kCdRom) {
        return true;
    }
    // Memory file systems and the host's own machinery hold nothing a publisher scans.
    if (kind == DriveKinds::kRamDisk || kind == DriveKinds::kSubstituted) {
        return false;
    }
    const auto under = [&mountPoint](const char* folder) {
        const std::string prefix(folder);
        return mountPoint == prefix || mountPoint.rfind(prefix + "/", 0) == 0;
    };
    if (under("/run/media") || under("/media") || under("/mnt")) {
        return true;
    }
    for (const char* system :
         {"/dev", "/proc", "/sys", "/run", "/boot", "/snap", "/var/lib", "/var/snap", "/etc"}) {
        if (under(system)) {
            return false;
        }
    }
    return true;
}

std::vector<ChooserDrive> HostChooserDrives() {
    const MountTable table = MountTable::ReadHost();
    std::vector<ChooserDrive> drives;
    for (const HostDrive& drive : ListDrives(table)) {
        // Only a folder can be scanned (a container binds single files such as /etc/hosts).
        if (!ChooserOffersMount(drive.mountPoint, drive.kind, drive.removable) ||
            !QFileInfo(QFile::decodeName(QByteArray::fromStdString(drive.mountPoint))).isDir()) {
            continue;
        }
        DriveKind physical = drive.kind;
        if (drive.kind == DriveKinds::kSubstituted) {
            physical = ClassifyDrive(PhysicalDriveLetter(drive.mountPoint, table), table);
        }
        ChooserDrive entry;
        entry.root = QFile::decodeName(QByteArray::fromStdString(drive.mountPoint));
        entry.iconColumn = DriveIconColumn(drive.kind, drive.removable, physical);
        // Removable media are never read while the list is built: no label for them. A fixed
        // disk without a label is named by its kind.
        if (drive.removable) {
            entry.description = QStringLiteral("removable");
        } else if (!drive.text.empty()) {
            entry.description = QString::fromStdString(drive.text);
        } else if (drive.kind == DriveKinds::kFixed) {
            entry.description = QStringLiteral("fixed disk");
        }
        drives.push_back(std::move(entry));
    }
    // The user's home folder, where most of a publisher's files are.
    const QString home = QDir::homePath();
    const bool listed = std::any_of(drives.begin(), drives.end(),
                                    [&home](const ChooserDrive& d) { return d.root == home; });
    if (!listed && QFileInfo(home).isDir()) {
        drives.push_back({home, DriveIconColumn(DriveKinds::kFixed, false, DriveKinds::kFixed),
                          QStringLiteral("home folder")});
    }
    return drives;
}

// ---------------------------------------------------------------------------------------------
// PathEdit

PathEdit::PathEdit(DirChooser* chooser) : QLineEdit(chooser), chooser_(chooser) {
    setProperty("controlId", 1001);
}

void PathEdit::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!text().isEmpty()) {
            chooser_->SetPath(text());
            chooser_->Notify(DirChooser::kSelectionChange);
        }
        event->ignore(); // the dialog's default button still answers Enter
        return;
    default:
        break;
    }
    if (IsStepKey(event->key())) {
        // The field itself never steps: see DirChooser::keyPressEvent.
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (typed.size() != 1 || mods.testFlag(Qt::ControlModifier) || mods.testFlag(Qt::AltModifier) ||
        mods.testFlag(Qt::MetaModifier)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar ch = typed.front();
    if (ch == QLatin1Char('\t') || ch == QLatin1Char('\n') || ch == QLatin1Char('\r') ||
        ch == QChar(0x1B)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (kRefusedCharacters.contains(ch)) {
        Ui().Beep();
        event->accept();
        return;
    }
    // Typed letters keep their case: on a case-sensitive host the path must name the real
    // directory, which the list's lower-case names only stand for.
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// ChooserList and ChooserItemDelegate

void ChooserList::keyboardSearch(const QString& /*search*/) {}

ChooserItemDelegate::ChooserItemDelegate(DirChooser* chooser)
    : QStyledItemDelegate(chooser), chooser_(chooser) {}

void ChooserItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QRect r = option.rect;
    const QPalette pal = chooser_->palette();
    painter->save();
    painter->fillRect(r, pal.color(QPalette::Base));
    const auto cell = index.data(DirChooser::kIconCellRole).toUInt();
    const QRect source(static_cast<int>(cell >> 16), static_cast<int>(cell & 0xFFFF), kIconCell,
                       kIconCell);
    painter->drawImage(QPoint(r.x() + 2, r.y() + (r.height() - kIconCell) / 2),
                       chooser_->IconStrip(), source);
    const QString text = index.data(Qt::DisplayRole).toString();
    const bool parent = index.data(DirChooser::kEntryKindRole).toInt() == DirChooser::kParentEntry;
    if (!parent && !text.isEmpty()) {
        const QFontMetrics metrics(option.font);
        const int left = r.x() + metrics.horizontalAdvance(QLatin1Char('i')) + kIconCell + 1;
        const QRect area(left, r.y(), std::max(0, r.x() + r.width() - left), r.height());
        painter->setClipRect(area);
        painter->setFont(option.font);
        painter->setPen(pal.color(QPalette::Text));
        const int top = r.y() + (r.height() - metrics.height()) / 2;
        painter->drawText(QPoint(left, top + metrics.ascent()), text);
        painter->setClipping(false);
    }
    if (option.state.testFlag(QStyle::State_Selected)) {
        QPen focus(pal.color(QPalette::Text), 1, Qt::DotLine);
        painter->setPen(focus);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QSize ChooserItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const QFontMetrics metrics(option.font);
    const QString text = index.data(Qt::DisplayRole).toString();
    const int width = metrics.horizontalAdvance(QLatin1Char('i')) + kIconCell + 1 +
                      metrics.horizontalAdvance(text) + 4;
    return {width, std::max(kIconCell, metrics.height())};
}

// ---------------------------------------------------------------------------------------------
// DirChooser

DirChooser::DirChooser(QWidget* parent, int controlId, int textLength) : QComboBox(parent) {
    setProperty("controlId", controlId);
    setEditable(true);
    edit_ = new PathEdit(this); // owned by the combo box from setLineEdit on
    setLineEdit(edit_);
    edit_->setMaxLength(std::clamp(textLength - 1, 1, 255));
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    list_ = new ChooserList(this); // owned by the combo box from setView on
    setView(list_);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->installEventFilter(this);
    setItemDelegate(new ChooserItemDelegate(this)); // parented to this combo box
    connect(this, &QComboBox::activated, this, &DirChooser::ChooseFromList);
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!rebuilding_) {
            emit editChanged(text);
            Notify(kEditChange);
        }
    });
    PrepareBitmap();
}

void DirChooser::SetDriveSource(ChooserDriveSource source) {
    driveSource_ = std::move(source);
}

void DirChooser::showPopup() {
    QComboBox::showPopup();
    // The combo box puts its own key handling on the list when the list first opens; ours
    // must come first, so Enter and Space are decided here.
    list_->installEventFilter(this);
}

bool DirChooser::ListShown() const {
    return list_->isVisible();
}

void DirChooser::Notify(int code) {
    emit notification(code);
    if (code == kSelectionChange) {
        emit pathEntered();
    } else if (code == kDoubleClick) {
        emit itemChosen();
    }
}

void DirChooser::PrepareBitmap() {
    strip_ = MakeIconStrip();
    FloodFill(strip_, QPoint(0, 0), palette().color(QPalette::Base));
    list_->viewport()->update();
}

void DirChooser::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        PrepareBitmap();
    }
}

void DirChooser::keyPressEvent(QKeyEvent* event) {
    // The combo box holds the keyboard for its field and would step to the next entry on Up or
    // Down, moving to a folder nobody chose. Alt with an arrow opens and closes the list.
    if (IsStepKey(event->key()) && !event->modifiers().testFlag(Qt::AltModifier) && !ListShown()) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DirChooser::wheelEvent(QWheelEvent* event) {
    // Turning the wheel over the closed box would copy entries into the field.
    event->ignore();
}

bool DirChooser::eventFilter(QObject* watched, QEvent* event) {
    const bool keyEvent =
        event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (watched == list_ && keyEvent) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves to the typed path, as it does with the list closed; the row the list
            // happens to show is chosen only with Space, a click or a double-click. The combo
            // box would choose that row as soon as Enter is announced, before it is pressed.
            key->accept();
            if (ListShown()) {
                const QString typed = edit_->text();
                hidePopup();
                if (!typed.isEmpty()) {
                    SetPath(typed);
                    Notify(kSelectionChange);
                }
            }
            return true;
        }
    }
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space) {
            const int row = list_->currentIndex().row();
            hidePopup();
            if (SelectItem(row)) {
                Notify(kDoubleClick);
            } else {
                Ui().Beep();
            }
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void DirChooser::ChooseFromList(int index) {
    if (!SelectItem(index)) {
        Ui().Beep();
    }
    Notify(kDoubleClick);
}

void DirChooser::SetEditText(const QString& text) {
    edit_->setText(text);
    edit_->deselect();
    edit_->setCursorPosition(static_cast<int>(text.size()));
}

QString DirChooser::TransferText() const {
    return edit_->text().left(255);
}

bool DirChooser::SetPath(const QString& path) {
    rebuilding_ = true;
    setUpdatesEnabled(false);
    clear();

    // Full path: a relative one is taken from the directory shown, else the current directory.
    QString full = path;
    const QString base = current_.isEmpty() ? QDir::currentPath() : current_;
    if (full.isEmpty()) {
        full = base;
    } else if (!full.startsWith(QLatin1Char('/'))) {
        full = Join(base, full);
    }
    full = QFile::decodeName(
        QByteArray::fromStdString(ExpandFullPath(QFile::encodeName(full).toStdString())));
    current_ = ResolveCase(full);

    auto* items = qobject_cast<QStandardItemModel*>(model());
    auto add = [&](const QString& text, int cellX, int cellY, const QString& target,
                   EntryKind kind) {
        auto* item = new QStandardItem(text); // owned by the model
        item->setData(PackIconCell(cellX, cellY), kIconCellRole);
        item->setData(target, kTargetRole);
        item->setData(kind, kEntryKindRole);
        item->setEditable(false);
        items->appendRow(item);
    };

    QStringList names;
    if (ListNames(current_, true, names)) {
        // Hidden directories (a leading dot) stay out, as the search leaves hidden entries out.
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [](const QString& n) { return n.startsWith(QLatin1Char('.')); }),
                    names.end());
        std::vector<std::pair<QString, QString>> rows; // shown text, real name
        rows.reserve(static_cast<size_t>(names.size()));
        for (const QString& name : names) {
            rows.emplace_back(name.toLower(), name);
        }
        std::sort(rows.begin(), rows.end());
        if (current_ != QLatin1String("/")) {
            add(QStringLiteral(".."), 0, 16, ParentOf(current_), kParentEntry);
        }
        for (const auto& [shown, real] : rows) {
            add(shown, 48, 16, Join(current_, real), kDirectoryEntry);
        }
    }
    const std::vector<ChooserDrive> drives = driveSource_ ? driveSource_() : HostChooserDrives();
    for (const ChooserDrive& drive : drives) {
        QString text = drive.root;
        if (!drive.description.isEmpty()) {
            text += QLatin1Char(' ') + drive.description.toLower();
        }
        add(text, drive.iconColumn, 32, drive.root, kDriveEntry);
    }

    if (count() > 0) {
        setCurrentIndex(0);
    }
    rebuilding_ = false;
    SetEditText(current_);
    setUpdatesEnabled(true);
    update();
    return true;
}

bool DirChooser::SelectItem(int index) {
    if (index < 0 || index >= count() || itemText(index).isEmpty()) {
        return false;
    }
    // The entry's real target: the shown text is lower case, the host's names may not be.
    return SetPath(itemData(index, kTargetRole).toString());
}

} // namespace qs
