// The installation project: the five settings records of a script's APPLICATION section and
// the six lists of its DISKS, COMPONENTS, DIRECTORIES, FILES, INI ITEMS and PM ITEMS sections.
// The main window owns one project for its whole run; dialogs edit it in place.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qs {

// A settings text field holds at most this many characters; longer texts are cut on copy.
inline constexpr std::size_t kFieldMaxLength = 255;
inline constexpr int kMaxComponents = 31;
inline constexpr int kMaxPmItems = 50;

// Copies `text` into a settings field, cut at kFieldMaxLength characters.
void SetField(std::string& field, std::string_view text);

// ---------------------------------------------------------------------------------------------
// Settings records. Members are in the control order of the dialog that edits each record.
// Default-constructed records equal the state after ClearProject.

struct GeneralSettings {
    std::string Name{};
    std::string Title{};
    std::string Directory{};
    std::string PmGroup{};
    bool RunPm = false;

    bool operator==(const GeneralSettings&) const = default;
};

struct BackgroundSettings {
    // One radio group: exactly one of the four is set.
    bool BackgroundNone = false;
    bool BackgroundBitmap = false;
    bool BackgroundDithered = true;
    bool BackgroundTiled = false;
    std::string BitmapFile{};

    bool operator==(const BackgroundSettings&) const = default;
};

struct ReadMeSettings {
    std::string ReadMeFile{};
    // One radio group: exactly one of the four is set.
    bool FontDefault = true;
    bool FontSystem = false;
    bool FontAnsi = false;
    bool FontOem = false;
    bool ResizeReadMe = false;
    bool ReadMeAtStart = false;

    bool operator==(const ReadMeSettings&) const = default;
};

struct BrandingSettings {
    bool BrandSourceDisk = false;
    bool BrandDestinationIni = false;
    std::string BrandIniFile{};
    std::string BrandSection{};

    bool operator==(const BrandingSettings&) const = default;
};

struct CustomSettings {
    std::string InstallDll{};
    bool InstallDllCompressed = false;
    std::string EndProgram{};

    bool operator==(const CustomSettings&) const = default;
};

struct ApplicationSettings {
    GeneralSettings General;
    BackgroundSettings Background;
    ReadMeSettings ReadMe;
    BrandingSettings Branding;
    CustomSettings Custom;

    bool operator==(const ApplicationSettings&) const = default;
};

// ---------------------------------------------------------------------------------------------
// List entries: plain records that own their texts. An empty text stands for "none".

struct DiskLabel {
    std::string Label{};
};

struct ComponentEntry {
    std::string Name{};
    // Derived by ComputeComponentUsage: bytes of the component's files (Size + Overhead) and
    // whether a file or a Program Manager item refers to it.
    std::int32_t TotalSize = 0;
    bool InUse = false;
};

// Kind of an installed file; the letter in a script and the label in the Files dialog.
enum class FileType : std::uint16_t {
    Application = 0,    // "A"
    Windows = 1,        // "W"
    System = 2,         // "S"
    Font = 3,           // "F"
    BulletinBitmap = 4, // "B"
};
inline constexpr int kFileTypeCount = 5;

// Copy rule of a file, plus 10 when a backup is to be made.
enum class VersionCheck : std::uint16_t {
    Always = 0,          // "A"
    Confirm = 1,         // "C"
    IfNewer = 2,         // "N"
    NewerThanSystem = 3, // "S"
    IfExists = 4,        // "X"
    IfNotExists = 5,     // "E"
    AlwaysBackup = 10,
    ConfirmBackup = 11,
    IfNewerBackup = 12,
    NewerThanSystemBackup = 13,
    IfExistsBackup = 14,
    IfNotExistsBackup = 15,
};
inline constexpr int kCopyRuleCount = 6;
inline constexpr std::uint16_t kBackupOffset = 10;

constexpr bool HasBackup(VersionCheck check) {
    return static_cast<std::uint16_t>(check) >= kBackupOffset;
}
// The copy rule without the backup, 0 to 5.
constexpr int CopyRule(VersionCheck check) {
    const int value = static_cast<std::uint16_t>(check);
    return value >= kBackupOffset ? value - kBackupOffset : value;
}
// rule 0 to 5 (out of range gives 0), plus the backup.
constexpr VersionCheck MakeVersionCheck(int rule, bool backup) {
    const int base = (rule >= 0 && rule < kCopyRuleCount) ? rule : 0;
    return static_cast<VersionCheck>(base + (backup ? kBackupOffset : 0));
}

// Letters written in scripts and labels shown in the Files dialog.
char FileTypeLetter(FileType type);                  // "A", "W", "S", "F", "B"
const char* FileTypeLabel(FileType type);            // "Application", ...
const char* VersionCheckLetters(VersionCheck check); // "A" ... "E", "AB" ... "EB"
const char* CopyRuleLabel(int rule);                 // "Always copy", ... ("" out of range)

struct FileEntry {
    std::string Name{};       // installed name; the key of the FILES line
    std::string SourceName{}; // name on the disk, lower case (an archive's name for archived files)
    std::int32_t Size = 0;
    std::int32_t Overhead = 0;
    qs::FileType FileType = qs::FileType::Application;
    ComponentEntry* Component = nullptr; // none
    std::uint16_t Disk = 0;              // position in Disks, from 0
    std::uint16_t Directory = 0;         // 1-based position in Directories, 0 for the root
    bool Archive = false;
    qs::VersionCheck VersionCheck = qs::VersionCheck::Always;
};

struct IniItem {
    std::string Name{};
    ComponentEntry* Component = nullptr;
    std::string IniFile{};
    std::string Section{};
    std::string Keyword{};
    std::string Value{};
};

struct PmItem {
    std::string Name{}; // the item's title
    ComponentEntry* Component = nullptr;
    std::string Command{};
    std::string Directory{};
    std::string IconFile{};
    std::int16_t IconIndex = 0;
};

// ---------------------------------------------------------------------------------------------
// An ordered list that owns its entries. Entries keep their addresses for their whole life, so
// dialogs and component references may point at them while the list is reordered.

template <class T>
class OwningList {
    using Storage = std::vector<std::unique_ptr<T>>;

    template <class Base, class Ref>
    class Iter {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::remove_reference_t<Ref>*;
        using reference = Ref;

        Iter() = default;
        explicit Iter(Base it) : it_(it) {}
        Ref operator*() const { return **it_; }
        pointer operator->() const { return it_->get(); }
        Iter& operator++() {
            ++it_;
            return *this;
        }
        Iter operator++(int) {
            Iter old = *this;
            ++it_;
            return old;
        }
        Iter& operator--() {
            --it_;
            return *this;
        }
        Iter operator--(int) {
            Iter old = *this;
            --it_;
            return old;
        }
        Iter& operator+=(difference_type n) {
            it_ += n;
            return *this;
        }
        Iter& operator-=(difference_type n) {
            it_ -= n;
            return *this;
        }
        Iter operator+(difference_type n) const { return Iter(it_ + n); }
        Iter operator-(difference_type n) const { return Iter(it_ - n); }
        difference_type operator-(const Iter& other) const { return it_ - other.it_; }
        Ref operator[](difference_type n) const { return *it_[n]; }
        bool operator==(const Iter& other) const { return it_ == other.it_; }
        auto operator<=>(const Iter& other) const { return it_ <=> other.it_; }

    private:
        Base it_{};
    };

public:
    using iterator = Iter<typename Storage::iterator, T&>;
    using const_iterator = Iter<typename Storage::const_iterator, const T&>;

    OwningList() = default;
    OwningList(const OwningList&) = delete;
    OwningList& operator=(const OwningList&) = delete;
    OwningList(OwningList&&) noexcept = default;
    OwningList& operator=(OwningList&&) noexcept = default;
    ~OwningList() = default;

    int Count() const { return static_cast<int>(entries_.size()); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Entry at a position; the position must be below Count().
    T& At(int position) { return *entries_[static_cast<std::size_t>(position)]; }
    const T& At(int position) const { return *entries_[static_cast<std::size_t>(position)]; }
    T& operator[](int position) { return At(position); }
    const T& operator[](int position) const { return At(position); }

    // Room for `count` entries in all, so a list filled at once grows only once.
    void Reserve(std::size_t count) { entries_.reserve(count); }
    // Takes ownership; returns the entry. A null entry is not stored (a default one is).
    T& Append(std::unique_ptr<T> entry) { return Insert(Count(), std::move(entry)); }
    T& Append(T value) { return Append(std::make_unique<T>(std::move(value))); }
    // Inserts before `position` (clamped to 0..Count()).
    T& Insert(int position, std::unique_ptr<T> entry) {
        if (!entry) {
            entry = std::make_unique<T>();
        }
        const int at = std::clamp(position, 0, Count());
        T& stored = *entry;
        entries_.insert(entries_.begin() + at, std::move(entry));
        return stored;
    }

    // Frees the entry at a position; false when there is none.
    bool RemoveAt(int position) { return static_cast<bool>(ReleaseAt(position)); }
    // Frees the entry (compared by identity); false when it is not in the list.
    bool Remove(const T* entry) { return RemoveAt(IndexOf(entry)); }
    // Hands the entry at a position back to the caller; null when there is none.
    std::unique_ptr<T> ReleaseAt(int position) {
        if (position < 0 || position >= Count()) {
            return nullptr;
        }
        auto it = entries_.begin() + position;
        std::unique_ptr<T> entry = std::move(*it);
        entries_.erase(it);
        return entry;
    }
    // Frees every entry.
    void Clear() { entries_.clear(); }

    // Position of an entry compared by identity, or -1.
    int IndexOf(const T* entry) const {
        if (entry == nullptr) {
            return -1;
        }
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].get() == entry) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    bool Contains(const T* entry) const { return IndexOf(entry) >= 0; }

    // Moves the entry at `from` so that it stands at `to`; false when either is out of range.
    bool Move(int from, int to) {
        if (from < 0 || from >= Count() || to < 0 || to >= Count()) {
            return false;
        }
        auto first = entries_.begin();
        if (from < to) {
            std::rotate(first + from, first + from + 1, first + to + 1);
        } else if (from > to) {
            std::rotate(first + to, first + from, first + from + 1);
        }
        return true;
    }

    // Puts the list into the given order (a list editor's line order when it closes). Entries
    // named in `order` come first, in that order; entries of the list that `order` does not
    // name keep their relative order behind them, so nothing is lost. Pointers that are not in
    // the list, and repeats, are ignored.
    void SetOrder(std::span<T* const> order) {
        Storage reordered;
        reordered.reserve(entries_.size());
        for (T* wanted : order) {
            for (auto& slot : entries_) {
                if (slot && slot.get() == wanted) {
                    reordered.push_back(std::move(slot));
                    break;
                }
            }
        }
        for (auto& slot : entries_) {
            if (slot) {
                reordered.push_back(std::move(slot));
            }
        }
        entries_ = std::move(reordered);
    }

    iterator begin() { return iterator(entries_.begin()); }
    iterator end() { return iterator(entries_.end()); }
    const_iterator begin() const { return const_iterator(entries_.begin()); }
    const_iterator end() const { return const_iterator(entries_.end()); }

private:
    Storage entries_;
};

// ---------------------------------------------------------------------------------------------

struct InstallProject {
    ApplicationSettings Settings;
    OwningList<DiskLabel> Disks;           // position = disk number, from 0
    OwningList<ComponentEntry> Components; // at most kMaxComponents; number = position + 1
    std::vector<std::string> Directories;  // lower case, no trailing "\"; number = position + 1
    OwningList<FileEntry> Files;
    OwningList<IniItem> IniItems;
    OwningList<PmItem> PmItems; // at most kMaxPmItems
};

// Resets the project to a new script: empty texts, flags 0 except the dithered background and
// the default ReadMe font, every list empty.
void ClearProject(InstallProject& project);

// Recomputes TotalSize and InUse of every component from the files and Program Manager items.
// INI items are not counted.
void ComputeComponentUsage(InstallProject& project);

// 1-based position of the component in Components; 0 for null or an entry not in the list.
int ComponentNumber(const InstallProject& project, const ComponentEntry* component);
// The component with number n (1-based), or null when n is out of range.
ComponentEntry* ComponentByNumber(const InstallProject& project, int n);

// Whether a file or a Program Manager item refers to the component now (unlike InUse, which
// holds what ComputeComponentUsage found).
bool ComponentReferenced(const InstallProject& project, const ComponentEntry* component);

// INI items that refer to the component are set to no component, so that none is left pointing
// at it once it is freed. A component that files or Program Manager items refer to
// (ComponentReferenced) is not deleted at all.
void DetachComponent(InstallProject& project, const ComponentEntry* component);

// What the Components dialog shows for the space a component needs: TotalSize / 1024 in
// decimal, truncated toward zero.
std::string ComponentSizeText(const ComponentEntry& component);

bool CanAddComponent(const InstallProject& project); // fewer than kMaxComponents
bool CanAddPmItem(const InstallProject& project);    // fewer than kMaxPmItems

// The file's place on its disk for display: its directory text, "\" and its source name, or the
// source name alone in the root or when the directory number is not in Directories.
std::string FileSourcePath(const InstallProject& project, const FileEntry& file);

// Two projects hold the same script: equal settings and lists, with component references
// compared by number. Derived TotalSize and InUse are not compared.
bool SameContent(const InstallProject& a, const InstallProject& b);

} // namespace qs
