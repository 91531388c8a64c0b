/*
 * Helpers over an InstallProject: letter and label tables for file types and copy rules, resetting
 * the project, and the component bookkeeping that ties files, INI items and Program Manager items
 * to components by pointer. Pointers become 1-based numbers through ComponentNumber and go back
 * through ComponentByNumber; scripts name components this way, and SameContent compares two
 * projects this way. ComputeComponentUsage derives each component's size and use flag from the
 * file and Program Manager lists, so it must run again after those lists change.
 */
#include "project/project.h"

#include <array>

namespace qs {

// substr with a count past the end keeps the whole text, so a short text is copied as it is and a
// 300-character one keeps its first 255.
void SetField(std::string& field, std::string_view text) {
    field.assign(text.substr(0, kFieldMaxLength));
}

void SetField(CompactText& field, std::string_view text) {
    field.Assign(text.substr(0, kFieldMaxLength));
}

namespace {

// Indexed by the FileType value, so the order must follow the enum, from Application at 0 to
// BulletinBitmap at 4.
constexpr std::array<char, kFileTypeCount> kFileTypeLetters = {'A', 'W', 'S', 'F', 'B'};
constexpr std::array<const char*, kFileTypeCount> kFileTypeLabels = {
    "Application", "Windows", "System", "Font", "Bulletin bitmap"};
constexpr std::array<const char*, kCopyRuleCount> kCopyRuleLetters = {"A", "C", "N", "S", "X", "E"};
// Same order as kCopyRuleLetters; the backup form adds "B", for VersionCheck values 10 to 15.
constexpr std::array<const char*, kCopyRuleCount> kCopyRuleBackupLetters = {"AB", "CB", "NB",
                                                                            "SB", "XB", "EB"};
constexpr std::array<const char*, kCopyRuleCount> kCopyRuleLabels = {
    "Always copy",       "Get confirmation", "Copy if newer",
    "Newer than system", "If exists",        "If does not exist"};

// A value the enum does not name, made by a cast, falls back to the Application entry instead of
// reading past the tables.
std::size_t TypeIndex(FileType type) {
    const auto value = static_cast<std::size_t>(type);
    return value < kFileTypeLetters.size() ? value : 0;
}

} // namespace

char FileTypeLetter(FileType type) {
    return kFileTypeLetters[TypeIndex(type)];
}

const char* FileTypeLabel(FileType type) {
    return kFileTypeLabels[TypeIndex(type)];
}

const char* VersionCheckLetters(VersionCheck check) {
    // Example: IfNewerBackup is 12, so CopyRule gives 2, HasBackup is true and the result is "NB".
    const int rule = CopyRule(check);
    const auto index = static_cast<std::size_t>(rule >= 0 && rule < kCopyRuleCount ? rule : 0);
    return HasBackup(check) ? kCopyRuleBackupLetters[index] : kCopyRuleLetters[index];
}

// Unlike the letter functions, which fall back to rule 0, a rule outside 0 to 5 gives the empty
// text here.
const char* CopyRuleLabel(int rule) {
    if (rule < 0 || rule >= kCopyRuleCount) {
        return "";
    }
    return kCopyRuleLabels[static_cast<std::size_t>(rule)];
}

void ClearProject(InstallProject& project) {
    project.Settings = ApplicationSettings{};
    // The lists that refer to components go first, so no reference outlives its component.
    project.Files.Clear();
    project.IniItems.Clear();
    project.PmItems.Clear();
    project.Components.Clear();
    // Disks and Directories hold no component references, so their place in this order does not
    // matter.
    project.Disks.Clear();
    project.Directories.clear();
}

// Every total starts from zero on each call, so running it twice gives the same result instead of
// doubling the sizes.
void ComputeComponentUsage(InstallProject& project) {
    for (ComponentEntry& component : project.Components) {
        component.TotalSize = 0;
        component.InUse = false;
    }
    // A Program Manager item marks its component in use but adds nothing to its size.
    for (const PmItem& item : project.PmItems) {
        if (item.Component != nullptr) {
            item.Component->InUse = true;
        }
    }
    for (const FileEntry& file : project.Files) {
        if (file.Component != nullptr) {
            // Wrap like the 32-bit sum it is rather than overflow.
            const auto sum = static_cast<std::uint32_t>(file.Component->TotalSize) +
                             static_cast<std::uint32_t>(file.Size) +
                             static_cast<std::uint32_t>(file.Overhead);
            // Example: a total of 2147483000 plus a 1000-byte file wraps to -2147483296 instead of
            // being undefined signed overflow.
            file.Component->TotalSize = static_cast<std::int32_t>(sum);
            file.Component->InUse = true;
        }
    }
}

int ComponentNumber(const InstallProject& project, const ComponentEntry* component) {
    // Adding 1 turns the 0-based list index into the number that scripts use, so the first
    // component is 1.
    return project.Components.IndexOf(component) + 1;
}

ComponentEntry* ComponentByNumber(const InstallProject& project, int n) {
    if (n < 1 || n > project.Components.Count()) {
        return nullptr;
    }
    // The project is only read here; the caller decides what it may change.
    return const_cast<ComponentEntry*>(&project.Components.At(n - 1));
}

// Scans both lists on every call, so the answer reflects edits made since the last
// ComputeComponentUsage; INI items are not looked at.
bool ComponentReferenced(const InstallProject& project, const ComponentEntry* component) {
    if (component == nullptr) {
        return false;
    }
    for (const FileEntry& file : project.Files) {
        if (file.Component == component) {
            return true;
        }
    }
    for (const PmItem& item : project.PmItems) {
        if (item.Component == component) {
            return true;
        }
    }
    return false;
}

void DetachComponent(InstallProject& project, const ComponentEntry* component) {
    // Only INI items are cleared; file and Program Manager references are left as they are.
    for (IniItem& item : project.IniItems) {
        if (item.Component == component) {
            item.Component = nullptr;
        }
    }
}

std::string ComponentSizeText(const ComponentEntry& component) {
    // Integer division truncates: 1535 bytes show as "1" and anything under 1024 shows as "0".
    return std::to_string(component.TotalSize / 1024);
}

bool CanAddComponent(const InstallProject& project) {
    return project.Components.Count() < kMaxComponents;
}

bool CanAddPmItem(const InstallProject& project) {
    return project.PmItems.Count() < kMaxPmItems;
}

std::string FileSourcePath(const InstallProject& project, const FileEntry& file) {
    // Directory 0 is the root, and a number past the list, such as 5 with three directories, also
    // falls back to the bare source name.
    if (file.Directory == 0 || file.Directory > project.Directories.size()) {
        return file.SourceName;
    }
    std::string path = project.Directories[file.Directory - 1U];
    // Exactly one backslash joins the parts: directory "bin" and source name "\app.exe" give
    // "bin\app.exe".
    if (!path.empty() && path.back() != '\\') {
        path += '\\';
    }
    std::string_view name = file.SourceName;
    if (!name.empty() && name.front() == '\\') {
        name.remove_prefix(1);
    }
    path += name;
    return path;
}

namespace {

template <class T, class Equal>
bool SameList(const OwningList<T>& a, const OwningList<T>& b, Equal equal) {
    // Lists of different lengths differ; otherwise entries are compared pairwise in order, so the
    // same entries in another order also differ.
    if (a.Count() != b.Count()) {
        return false;
    }
    for (int i = 0; i < a.Count(); ++i) {
        if (!equal(a.At(i), b.At(i))) {
            return false;
        }
    }
    return true;
}

} // namespace

bool SameContent(const InstallProject& a, const InstallProject& b) {
    // Pointers from a and b point into different lists, so each side turns its pointers into
    // numbers within its own project; null becomes 0 on both sides and matches.
    const auto numberA = [&a](const ComponentEntry* c) { return ComponentNumber(a, c); };
    const auto numberB = [&b](const ComponentEntry* c) { return ComponentNumber(b, c); };
    // The && chain stops at the first difference, so the long file list is compared only when
    // everything before it matches.
    return a.Settings == b.Settings && a.Directories == b.Directories &&
           SameList(a.Disks, b.Disks,
                    [](const DiskLabel& x, const DiskLabel& y) { return x.Label == y.Label; }) &&
           SameList(
               a.Components, b.Components,
               [](const ComponentEntry& x, const ComponentEntry& y) { return x.Name == y.Name; }) &&
           SameList(a.Files, b.Files,
                    [&](const FileEntry& x, const FileEntry& y) {
                        return x.Name == y.Name && x.SourceName == y.SourceName &&
                               x.Size == y.Size && x.Overhead == y.Overhead &&
                               x.FileType == y.FileType &&
                               numberA(x.Component) == numberB(y.Component) && x.Disk == y.Disk &&
                               x.Directory == y.Directory && x.Archive == y.Archive &&
                               x.VersionCheck == y.VersionCheck;
                    }) &&
           SameList(a.IniItems, b.IniItems,
                    [&](const IniItem& x, const IniItem& y) {
                        return x.Name == y.Name && numberA(x.Component) == numberB(y.Component) &&
                               x.IniFile == y.IniFile && x.Section == y.Section &&
                               x.Keyword == y.Keyword && x.Value == y.Value;
                    }) &&
           SameList(a.PmItems, b.PmItems, [&](const PmItem& x, const PmItem& y) {
               return x.Name == y.Name && numberA(x.Component) == numberB(y.Component) &&
                      x.Command == y.Command && x.Directory == y.Directory &&
                      x.IconFile == y.IconFile && x.IconIndex == y.IconIndex;
           });
}

} // namespace qs
