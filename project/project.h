// The installation project: the five settings records of a script's APPLICATION section and
// the six lists of its DISKS, COMPONENTS, DIRECTORIES, FILES, INI ITEMS and PM ITEMS sections.
// The main window owns one project for its whole run; dialogs edit it in place.
#pragma once

#include "project/compact_text.h"
#include "project/owning_list.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// A settings text field holds at most this many characters; longer texts are cut on copy.
inline constexpr std::size_t kFieldMaxLength = 255;
inline constexpr int kMaxComponents = 31;
inline constexpr int kMaxPmItems = 50;

// Copies `text` into a settings field, cut at kFieldMaxLength characters.
void SetField(std::string& field, std::string_view text);
void SetField(CompactText& field, std::string_view text);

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
    CompactText Name{};       // installed name; the key of the FILES line
    CompactText SourceName{}; // name on the disk, lower case (an archive's name for archived files)
    std::int32_t Size = 0;
    std::int32_t Overhead = 0;
    qs::FileType FileType = qs::FileType::Application;
    ComponentEntry* Component = nullptr; // none
    std::uint16_t Disk = 0;              // position in Disks, from 0
    std::uint16_t Directory = 0;         // 1-based position in Directories, 0 for the root
    bool Archive = false;
    qs::VersionCheck VersionCheck = qs::VersionCheck::Always;
};
// A script may list hundreds of thousands of files: their list keeps them in blocks.
template <>
inline constexpr bool kEntriesInBlocks<FileEntry> = true;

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
