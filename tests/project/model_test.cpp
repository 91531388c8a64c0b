/*
 * Checks the in-memory project model: clearing, text cutting, component numbering and usage, entry
 * limits, letter codes, the owning list and the compact text type. Files, INI items and PM items
 * refer to their component by pointer, so several tests check that references handed out by Append
 * and Insert stay valid through list edits, and that component numbers follow the current list
 * position. Each test builds its own InstallProject.
 */
#include "project/project.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace qs {
namespace {

// Several settings and every list are moved off their cleared state first, so the checks below
// show that ClearProject itself reset them.
TEST(ClearProject, ResetsEverySettingAndEmptiesEveryList) {
    InstallProject project;
    project.Settings.General.Name = "x";
    project.Settings.General.RunPm = true;
    project.Settings.Background = BackgroundSettings{true, false, false, false, "a.bmp"};
    project.Settings.ReadMe.FontDefault = false;
    project.Settings.ReadMe.FontOem = true;
    project.Settings.Branding.BrandSourceDisk = true;
    project.Settings.Custom.InstallDll = "setup.dll";
    // Append returns a reference to the stored component, and the file, INI item and PM item point
    // at it, so clearing has to empty those lists together with the components.
    ComponentEntry& component = project.Components.Append(ComponentEntry{"Main", 5, true});
    project.Disks.Append(DiskLabel{"Disk 1"});
    project.Directories.emplace_back("system");
    project.Files.Append(FileEntry{.Name = "a", .Component = &component});
    project.IniItems.Append(IniItem{.Name = "i", .Component = &component});
    project.PmItems.Append(PmItem{.Name = "p", .Component = &component});

    ClearProject(project);

    const ApplicationSettings& s = project.Settings;
    EXPECT_TRUE(s.General.Name.empty() && s.General.Title.empty() && s.General.Directory.empty() &&
                s.General.PmGroup.empty());
    EXPECT_FALSE(s.General.RunPm);
    EXPECT_FALSE(s.Background.BackgroundNone || s.Background.BackgroundBitmap ||
                 s.Background.BackgroundTiled);
    EXPECT_TRUE(s.Background.BackgroundDithered);
    EXPECT_TRUE(s.Background.BitmapFile.empty());
    EXPECT_TRUE(s.ReadMe.FontDefault);
    EXPECT_FALSE(s.ReadMe.FontSystem || s.ReadMe.FontAnsi || s.ReadMe.FontOem ||
                 s.ReadMe.ResizeReadMe || s.ReadMe.ReadMeAtStart);
    EXPECT_TRUE(s.ReadMe.ReadMeFile.empty());
    EXPECT_EQ(s.Branding, BrandingSettings{});
    EXPECT_FALSE(s.Branding.BrandSourceDisk || s.Branding.BrandDestinationIni);
    EXPECT_EQ(s.Custom, CustomSettings{});
    EXPECT_TRUE(project.Disks.empty() && project.Components.empty() &&
                project.Directories.empty() && project.Files.empty() && project.IniItems.empty() &&
                project.PmItems.empty());
}

// A 300-character value keeps only its first 255 characters, and a later shorter value replaces
// the field whole instead of leaving a tail of the old one.
TEST(SetField, CutsAt255Characters) {
    std::string field;
    SetField(field, std::string(300, 'x'));
    EXPECT_EQ(field, std::string(255, 'x'));
    SetField(field, "short");
    EXPECT_EQ(field, "short");
}

// ComponentNumber is the 1-based position in project.Components; a null pointer or a component
// outside the list, such as the local stranger, gives 0.
TEST(ComponentNumbers, AreOneBasedWithZeroForNone) {
    InstallProject project;
    ComponentEntry& first = project.Components.Append(ComponentEntry{"A"});
    ComponentEntry& second = project.Components.Append(ComponentEntry{"B"});
    const ComponentEntry stranger{"C"};

    EXPECT_EQ(ComponentNumber(project, &first), 1);
    EXPECT_EQ(ComponentNumber(project, &second), 2);
    EXPECT_EQ(ComponentNumber(project, nullptr), 0);
    EXPECT_EQ(ComponentNumber(project, &stranger), 0);

    struct Case {
        int number;
        const ComponentEntry* expected;
    };
    // ComponentByNumber is the inverse lookup: 0, a negative number and 3, one past the count of
    // two, all give null.
    for (const Case& c :
         std::vector<Case>{{1, &first}, {2, &second}, {0, nullptr}, {-1, nullptr}, {3, nullptr}}) {
        EXPECT_EQ(ComponentByNumber(project, c.number), c.expected) << c.number;
    }
}

// TotalSize counts files only, Size plus Overhead: (100 + 20) + (300 + 0) = 420. InUse comes from
// files and PM items, not INI items. The Ini component starts at 7 and true and ends at 0 and
// false, so each component is reset before counting.
TEST(ComputeComponentUsage, SumsFilesAndMarksFilesAndPmItemsOnly) {
    InstallProject project;
    ComponentEntry& files = project.Components.Append(ComponentEntry{"Files", 999, true});
    ComponentEntry& iniOnly = project.Components.Append(ComponentEntry{"Ini", 7, true});
    ComponentEntry& pmOnly = project.Components.Append(ComponentEntry{"Pm"});
    project.Files.Append(FileEntry{.Size = 100, .Overhead = 20, .Component = &files});
    project.Files.Append(FileEntry{.Size = 300, .Overhead = 0, .Component = &files});
    project.Files.Append(FileEntry{.Size = 5000});
    project.IniItems.Append(IniItem{.Component = &iniOnly});
    project.PmItems.Append(PmItem{.Component = &pmOnly});

    ComputeComponentUsage(project);

    EXPECT_EQ(files.TotalSize, 420);
    EXPECT_TRUE(files.InUse);
    EXPECT_EQ(iniOnly.TotalSize, 0);
    EXPECT_FALSE(iniOnly.InUse);
    EXPECT_EQ(pmOnly.TotalSize, 0);
    EXPECT_TRUE(pmOnly.InUse);
}

// The total divided by 1024, truncated toward zero: 1023 gives 0, 1600 gives 1, 1048576 gives
// 1024, and -1500 gives -1 rather than -2.
TEST(ComponentSizeText, IsKilobytesTruncated) {
    struct Case {
        std::int32_t total;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{
             {0, "0"}, {1023, "0"}, {1600, "1"}, {1024 * 1024, "1024"}, {-1500, "-1"}}) {
        EXPECT_EQ(ComponentSizeText(ComponentEntry{"x", c.total, false}), c.text) << c.total;
    }
}

// ComponentReferenced looks at files and PM items only, so a component used by INI items alone may
// be removed once DetachComponent has cleared just the INI items pointing at it.
TEST(ComponentDeletion, FilesAndPmItemsHoldTheirComponentIniItemsLetGoOfIt) {
    InstallProject project;
    ComponentEntry& byFile = project.Components.Append(ComponentEntry{"File"});
    ComponentEntry& byPm = project.Components.Append(ComponentEntry{"Pm"});
    ComponentEntry& byIni = project.Components.Append(ComponentEntry{"Ini"});
    project.Files.Append(FileEntry{.Name = "a", .Component = &byFile});
    project.PmItems.Append(PmItem{.Name = "p", .Component = &byPm});
    IniItem& item = project.IniItems.Append(IniItem{.Name = "i", .Component = &byIni});
    IniItem& other = project.IniItems.Append(IniItem{.Name = "j", .Component = &byPm});
    const ComponentEntry stranger{"X"};

    EXPECT_TRUE(ComponentReferenced(project, &byFile));
    EXPECT_TRUE(ComponentReferenced(project, &byPm));
    EXPECT_FALSE(ComponentReferenced(project, &byIni)); // INI items do not hold a component
    EXPECT_FALSE(ComponentReferenced(project, &stranger));

    DetachComponent(project, &byIni);
    EXPECT_EQ(item.Component, nullptr);
    EXPECT_EQ(other.Component, &byPm);
    ASSERT_TRUE(project.Components.Remove(&byIni));
    EXPECT_EQ(project.Components.Count(), 2);
    EXPECT_EQ(ComponentNumber(project, &byPm), 2);
}

TEST(Limits, ComponentsAndPmItems) {
    InstallProject project;
    for (int i = 0; i < kMaxComponents; ++i) {
        EXPECT_TRUE(CanAddComponent(project));
        project.Components.Append(ComponentEntry{});
    }
    EXPECT_FALSE(CanAddComponent(project));
    for (int i = 0; i < kMaxPmItems; ++i) {
        EXPECT_TRUE(CanAddPmItem(project));
        project.PmItems.Append(PmItem{});
    }
    EXPECT_FALSE(CanAddPmItem(project));
}

TEST(Letters, FileTypesAndVersionChecks) {
    const std::vector<std::pair<FileType, char>> types = {{FileType::Application, 'A'},
                                                          {FileType::Windows, 'W'},
                                                          {FileType::System, 'S'},
                                                          {FileType::Font, 'F'},
                                                          {FileType::BulletinBitmap, 'B'}};
    for (const auto& [type, letter] : types) {
        EXPECT_EQ(FileTypeLetter(type), letter);
    }
    EXPECT_STREQ(FileTypeLabel(FileType::BulletinBitmap), "Bulletin bitmap");

    const char* plain[] = {"A", "C", "N", "S", "X", "E"};
    const char* backup[] = {"AB", "CB", "NB", "SB", "XB", "EB"};
    // A VersionCheck value is the copy rule plus 10 when a backup is kept, and its letters gain a
    // trailing "B": rule 2 with backup is value 12, letters "NB", and CopyRule gives 2 back.
    for (int rule = 0; rule < kCopyRuleCount; ++rule) {
        const VersionCheck without = MakeVersionCheck(rule, false);
        const VersionCheck with = MakeVersionCheck(rule, true);
        EXPECT_EQ(static_cast<int>(without), rule);
        EXPECT_EQ(static_cast<int>(with), rule + 10);
        EXPECT_STREQ(VersionCheckLetters(without), plain[rule]);
        EXPECT_STREQ(VersionCheckLetters(with), backup[rule]);
        EXPECT_EQ(CopyRule(with), rule);
        EXPECT_TRUE(HasBackup(with));
        EXPECT_FALSE(HasBackup(without));
    }
    EXPECT_STREQ(CopyRuleLabel(2), "Copy if newer");
    EXPECT_STREQ(CopyRuleLabel(6), "");
}

// OwningList keeps each entry apart from its order, so the references returned by Append and
// Insert keep pointing at the same entries while the order changes.
TEST(OwningList, KeepsEntryAddressesThroughInsertMoveAndReorder) {
    OwningList<DiskLabel> list;
    DiskLabel& a = list.Append(DiskLabel{"a"});
    DiskLabel& c = list.Append(DiskLabel{"c"});
    DiskLabel& b = list.Insert(1, std::make_unique<DiskLabel>(DiskLabel{"b"}));
    const auto labels = [&list] {
        std::string out;
        for (const DiskLabel& disk : list) {
            out += disk.Label;
        }
        return out;
    };
    EXPECT_EQ(labels(), "abc");
    EXPECT_EQ(list.IndexOf(&b), 1);

    // Move takes the entry out and puts it at the target index: moving 0 to 2 in "abc" gives
    // "bca". A target of 3 in a three-entry list is refused.
    EXPECT_TRUE(list.Move(0, 2));
    EXPECT_EQ(labels(), "bca");
    EXPECT_TRUE(list.Move(2, 0));
    EXPECT_EQ(labels(), "abc");
    EXPECT_FALSE(list.Move(0, 3));

    // A list editor's line order; an entry it does not name is kept at the end.
    const std::vector<DiskLabel*> order = {&c, &a};
    // Named entries come first in the given order and the unnamed b follows, so "abc" becomes
    // "cab"; c and a keep their addresses and values.
    list.SetOrder(order);
    EXPECT_EQ(labels(), "cab");
    EXPECT_EQ(&list.At(0), &c);
    EXPECT_EQ(a.Label, "a");

    // A second removal of a finds nothing. ReleaseAt hands the entry to the caller and returns
    // null for an index past the end.
    EXPECT_TRUE(list.Remove(&a));
    EXPECT_FALSE(list.Remove(&a));
    EXPECT_EQ(labels(), "cb");
    std::unique_ptr<DiskLabel> taken = list.ReleaseAt(0);
    EXPECT_EQ(taken.get(), &c);
    EXPECT_EQ(list.ReleaseAt(5), nullptr);
    list.Clear();
    EXPECT_TRUE(list.empty());
}

// For FileEntry the list keeps entries inside blocks; the same address and value guarantees must
// hold while new blocks are added.
TEST(OwningList, FilesKeptInBlocksKeepTheirAddressesAndValues) {
    OwningList<FileEntry> list;
    list.Reserve(3); // the first block holds three; the rest go to blocks made as it grows
    std::vector<FileEntry*> made;
    made.reserve(40);
    for (int i = 0; i < 40; ++i) {
        made.push_back(&list.Append(FileEntry{.Name = "file" + std::to_string(i), .Size = i}));
    }
    FileEntry& inserted = list.Insert(1, std::make_unique<FileEntry>(FileEntry{.Name = "new"}));
    EXPECT_TRUE(list.Move(0, 40));
    const std::vector<FileEntry*> order = {made[39], made[0]};
    list.SetOrder(order);
    EXPECT_EQ(&list.At(0), made[39]);
    EXPECT_EQ(&list.At(1), made[0]);
    EXPECT_EQ(&list.At(2), &inserted);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(made[static_cast<std::size_t>(i)]->Name, "file" + std::to_string(i));
        EXPECT_EQ(made[static_cast<std::size_t>(i)]->Size, i);
    }

    // A removed entry's room takes the next one, cleared of what the old one held.
    EXPECT_TRUE(list.Remove(made[5]));
    // The next Append reuses the slot made[5] left and starts from the new value, so the old Size
    // of 5 is gone. Count: 40 appended plus one insert, minus one removed, plus this one is 41.
    FileEntry& reused = list.Append(FileEntry{.Name = "reused"});
    EXPECT_EQ(&reused, made[5]);
    EXPECT_EQ(reused.Size, 0);
    EXPECT_EQ(list.Count(), 41);

    // ReleaseAt hands back the entry's value in an allocation of its own.
    const std::unique_ptr<FileEntry> taken = list.ReleaseAt(2);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->Name, "new");
    EXPECT_EQ(list.IndexOf(&inserted), -1);

    // Moving the list moves its blocks, not its entries.
    OwningList<FileEntry> moved = std::move(list);
    EXPECT_EQ(&moved.At(0), made[39]);
    moved.Clear();
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(moved.Append(FileEntry{.Name = "after"}).Name, "after");
}

// Lengths 0, 1, 15, 16 and 300 cover both sides of the 15/16 boundary; copy, move and assignment
// to a short or a long text must keep the characters, and a moved-from text must be empty.
TEST(CompactText, HoldsShortAndLongTextsLikeAString) {
    const std::string fifteen(15, 'a');
    const std::string sixteen(16, 'b');
    const std::string longer(300, 'c');
    for (const std::string& text : {std::string(), std::string("x"), fifteen, sixteen, longer}) {
        const CompactText made(text);
        EXPECT_EQ(made.size(), text.size());
        EXPECT_EQ(made, text);
        EXPECT_EQ(made.str(), text);
        CompactText copy = made;
        EXPECT_EQ(copy, made);
        CompactText moved = std::move(copy);
        EXPECT_EQ(moved, text);
        EXPECT_TRUE(copy.empty()); // NOLINT(bugprone-use-after-move): a moved-from text is empty
        for (const std::string& next : {std::string("y"), longer}) {
            CompactText changed = made;
            changed = next;
            EXPECT_EQ(changed, next) << text.size() << " to " << next.size();
        }
    }
    EXPECT_EQ(sizeof(CompactText), 16U);

    // A part of its own text, from the place or from the heap.
    for (const std::string& text : {fifteen, longer}) {
        // Assigning a view into the object's own text must read it before the old storage changes;
        // 15 and 300 characters cover both kinds of storage.
        CompactText self(text);
        self = std::string_view(self).substr(1, 14);
        EXPECT_EQ(self, text.substr(1, 14));
    }
    CompactText name("setup.exe");
    EXPECT_EQ("dir\\" + name, "dir\\setup.exe");
    EXPECT_EQ(name + ".bak", "setup.exe.bak");
    EXPECT_NE(name, "setup.ex");
}

// Directory is a 1-based index into project.Directories: 0 and 3, past two entries, give the bare
// source name. An entry already ending in a backslash gets no second one, so "help\" and "a.dll"
// make "help\a.dll".
TEST(FileSourcePath, JoinsTheDirectoryOnlyWhenItExists) {
    InstallProject project;
    project.Directories = {"system", "help\\"};
    struct Case {
        std::uint16_t directory;
        const char* expected;
    };
    for (const Case& c :
         std::vector<Case>{{0, "a.dll"}, {1, "system\\a.dll"}, {2, "help\\a.dll"}, {3, "a.dll"}}) {
        FileEntry file;
        file.SourceName = "a.dll";
        file.Directory = c.directory;
        EXPECT_EQ(FileSourcePath(project, file), c.expected) << c.directory;
    }
}

} // namespace
} // namespace qs
