/*
 * Turns an InstallProject into a script document and back again. Reader::Run clears the project,
 * checks the APPLICATION VERSION, then reads APPLICATION and each list section in a fixed order,
 * so Disks, Components and Directories exist before file, INI and Program Manager lines look
 * numbers up in them. Problems go to the optional diagnostics hook and never stop a load. Writing
 * goes the other way: WriteApplication sets the APPLICATION keys, then one SectionWriter per list
 * appends its section at the document's end. SaveProject runs FindUnwritableEntries first and
 * writes nothing when it finds any problem.
 */
#include "project/script_io.h"

#include "project/script_values.h"
#include "util/fileio.h"
#include "util/text.h"

#include <span>
#include <string_view>
#include <vector>

namespace qs {

namespace sv = script_values;

namespace {

constexpr std::string_view kApplication = "APPLICATION";
constexpr std::string_view kDisks = "DISKS";
constexpr std::string_view kComponents = "COMPONENTS";
constexpr std::string_view kDirectories = "DIRECTORIES";
constexpr std::string_view kFiles = "FILES";
constexpr std::string_view kIniItems = "INI ITEMS";
constexpr std::string_view kPmItems = "PM ITEMS";

// A FILES value has exactly this many arguments: source name, size, overhead, type letter,
// component, disk, directory, archive flag and copy rule, in the order ReadFiles reads them and
// FileValue writes them.
constexpr std::size_t kFileValueCount = 9;

// ---------------------------------------------------------------------------------------------
// Reading

// One body line read the way the by-position accessors read it: the key is the text before the
// first "=" (empty without one); the value is the text after it, but empty for a line without
// "=" or one that begins with "=".
struct BodyEntry {
    // Both views point into the line given to SplitEntry, so they stay valid only as long as the
    // document's text does.
    std::string_view key;
    std::string_view value;
};

// Example: "1=Disk one" gives key "1" and value "Disk one", while "=x" and "x" both give an empty
// key and value; such a line still takes a position in the lists that are read by position.
BodyEntry SplitEntry(std::string_view line) {
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
        return {};
    }
    if (equals == 0) {
        return {};
    }
    return {line.substr(0, equals), line.substr(equals + 1)};
}

// How the value TextToInt reads from a number's text differs from what the text says: it is
// not a number (read as 0), or its value does not fit the field's `bits` (32: read as 0; 16:
// only the low 16 bits are kept). Null when the value read is the one written; an empty text
// reads as 0 on purpose.
const char* NumberChange(std::string_view text, int bits) {
    std::size_t i = 0;
    // Leading blanks are allowed, so "  12" passes.
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    // A text of blanks alone, such as "  ", is not a number; the empty text returns null because
    // it reads as 0 on purpose.
    if (i == text.size()) {
        return i == 0 ? nullptr : "is not a number";
    }
    // One sign may come first, then "$" for a hexadecimal number, as in "-$1F".
    if (text[i] == '+' || text[i] == '-') {
        ++i;
    }
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) {
        ++i;
    }
    bool nonZero = false;
    const std::string_view digits = hex ? "0123456789abcdefABCDEF" : "0123456789";
    // Every remaining character must be a digit of that base, so a trailing blank, as in "12 ",
    // makes the text not a number.
    for (std::size_t at = i; at < text.size(); ++at) {
        if (digits.find(text[at]) == std::string_view::npos) {
            return "is not a number";
        }
        nonZero = nonZero || text[at] != '0';
    }
    // A sign or "$" with no digits after it, as in "-" or "$", is not a number either.
    if (i == text.size()) {
        return "is not a number";
    }
    const std::int32_t value = TextToInt(text);
    // TextToInt reads a value that does not fit 32 bits as 0, so a 0 from a text with a non-zero
    // digit, such as "99999999999", means the value was lost; "000" is fine.
    if (value == 0 && nonZero) {
        return "does not fit 32 bits";
    }
    // A 16-bit field keeps both signed and unsigned readings, so every value from -32768 to 65535
    // comes back as written, while 70000 reads as 4464.
    if (bits == 16 && (value < -32768 || value > 65535)) {
        return "does not fit 16 bits";
    }
    return nullptr;
}

// One load: holds references to the project, the document and the hooks, all of which must outlive
// Run, its only public method.
class Reader {
public:
    Reader(InstallProject& project, const ScriptDocument& document, const ProjectIoHooks& hooks)
        : project_(project), document_(document), hooks_(hooks) {}

    bool Run() {
        // The project is cleared before the version check, so a rejected script still leaves an
        // empty project behind.
        ClearProject(project_);
        const std::string version = document_.GetKeyValue(kApplication, "VERSION", "");
        // The comparison ignores case, so a version written in other letter case is accepted as
        // well.
        if (!EqualsIgnoreCase(version, kScriptVersion)) {
            // The detail tells apart a missing section, a missing key and a wrong value, tested in
            // that order.
            Report(LoadProblemKind::WrongVersion, kApplication, 0, "VERSION",
                   document_.FindSection(kApplication) < 0 ? "no APPLICATION section"
                   : version.empty() && !HasVersionKey()   ? "no VERSION entry"
                                                           : "VERSION=" + version);
            if (hooks_.messages != nullptr) {
                // The message is shown only when a message hook is present; the load fails either
                // way.
                hooks_.messages->ShowMessage(kVersionMessage, MessageIcon::Stop);
            }
            return false;
        }
        Caption("Loading...");
        // The sections are read in this order because FILES lines check disks and directories
        // against the lists read before them, and file, INI and Program Manager lines look up
        // their component numbers in Components.
        ReadApplication();
        ReadDisks();
        ReadComponents();
        ReadDirectories();
        ReadFiles();
        ReadIniItems();
        ReadPmItems();
        if (hooks_.progress != nullptr) {
            // Undoes the "Loading..." caption set above; a version failure returns before any
            // caption is set.
            hooks_.progress->RestoreCaption();
        }
        return true;
    }

private:
    bool HasVersionKey() const {
        // A missing key and an empty value both read as empty; tell them apart for the report.
        const std::string marker = "\x01";
        // A missing key returns the fallback, so getting the marker back means there is no VERSION
        // key, while an empty value comes back as the empty text.
        return document_.GetKeyValue(kApplication, "VERSION", marker) != marker;
    }

    void Caption(std::string_view text) const {
        if (hooks_.progress != nullptr) {
            hooks_.progress->SetCaption(text);
        }
    }

    void Report(LoadProblemKind kind, std::string_view section, int entry, std::string_view key,
                std::string detail) const {
        // Without a diagnostics hook a problem is dropped before any of its texts are built.
        if (hooks_.diagnostics == nullptr) {
            return;
        }
        LoadProblem problem;
        problem.kind = kind;
        problem.section = std::string(section);
        problem.entry = entry;
        problem.key = std::string(key);
        problem.detail = std::move(detail);
        hooks_.diagnostics->Report(problem);
    }

    // Every setting comes from APPLICATION; the fallback is what a missing key reads as.
    std::string Value(std::string_view key, std::string_view fallback) const {
        return document_.GetKeyValue(kApplication, key, fallback);
    }

    // Copies an APPLICATION text into its field, which keeps 255 characters; a longer text is
    // reported with its start and length.
    void SetText(std::string& field, std::string_view key, std::string_view text) const {
        // Example: a 300-character text keeps its first 255 characters, and the report reads "a
        // text of 300 characters" followed by its first 40 characters and "...".
        SetField(field, text);
        if (text.size() > kFieldMaxLength && hooks_.diagnostics != nullptr) {
            constexpr std::size_t kShown = 40;
            Report(LoadProblemKind::TextCut, kApplication, 0, key,
                   "a text of " + std::to_string(text.size()) + " characters (\"" +
                       std::string(text.substr(0, kShown)) + "...\")");
        }
    }

    // Reports a number whose text does not read as the value written: "disk 99999 does not
    // fit 16 bits; read as 34463".
    void CheckNumber(std::string_view section, int position, std::string_view key, const char* what,
                     std::string_view text, int bits, std::int64_t read) const {
        // The value passed in is the one already stored, so the report shows what the field now
        // holds, for example "size 99999999999 does not fit 32 bits; read as 0".
        if (const char* change = NumberChange(text, bits); change != nullptr) {
            Report(LoadProblemKind::NumberChanged, section, position, key,
                   std::string(what) + " " + std::string(text) + " " + change + "; read as " +
                       std::to_string(read));
        }
    }

    void ReadApplication() {
        ApplicationSettings& settings = project_.Settings;
        GeneralSettings& general = settings.General;
        // Each text goes through SetText, so every long value is cut and reported the same way.
        SetText(general.Name, "NAME", Value("NAME", ""));
        SetText(general.Title, "TITLE", Value("TITLE", ""));
        SetText(general.Directory, "DIRECTORY", Value("DIRECTORY", ""));
        SetText(general.PmGroup, "PM GROUP", Value("PM GROUP", ""));
        // Yes/no values are read with false as the default.
        general.RunPm = ParseBool(Value("RUN PM", ""), false);

        BackgroundSettings& background = settings.Background;
        // The record is reset and its dithered default cleared, so the chain below sets exactly
        // one of the four flags; an unknown word such as "STRIPED" counts as DITHERED, as does a
        // missing key.
        background = BackgroundSettings{};
        background.BackgroundDithered = false;
        const std::string backgroundWord = Value("BACKGROUND", "DITHERED");
        if (EqualsIgnoreCase(backgroundWord, "NONE")) {
            background.BackgroundNone = true;
        } else if (EqualsIgnoreCase(backgroundWord, "BITMAP")) {
            background.BackgroundBitmap = true;
        } else if (EqualsIgnoreCase(backgroundWord, "TILED")) {
            background.BackgroundTiled = true;
        } else {
            background.BackgroundDithered = true;
        }
        SetText(background.BitmapFile, "BITMAP FILE", Value("BITMAP FILE", ""));

        ReadMeSettings& readMe = settings.ReadMe;
        SetText(readMe.ReadMeFile, "README FILE", Value("README FILE", ""));
        readMe.FontDefault = false;
        // The default font flag is cleared above and set again only when the word is none of
        // SYSTEM, ANSI or OEM, so exactly one font flag ends up set.
        const std::string fontWord = Value("README FONT", "DEFAULT");
        if (EqualsIgnoreCase(fontWord, "SYSTEM")) {
            readMe.FontSystem = true;
        } else if (EqualsIgnoreCase(fontWord, "ANSI")) {
            readMe.FontAnsi = true;
        } else if (EqualsIgnoreCase(fontWord, "OEM")) {
            readMe.FontOem = true;
        } else {
            readMe.FontDefault = true;
        }
        readMe.ResizeReadMe = ParseBool(Value("RESIZE README", ""), false);
        readMe.ReadMeAtStart = ParseBool(Value("README AT START", ""), false);

        // Arguments that are not there read as 0 or as empty text.
        const auto branding = sv::SplitArgs(Value("BRANDING", "0 0"));
        // The fallback "0 0" clears both flags when BRANDING is missing; an argument past the
        // list's end reads as the empty text, which TextToInt reads as 0 and SetText stores as
        // empty.
        const auto argument = [](const std::vector<std::string>& args, std::size_t i) {
            return i < args.size() ? std::string_view(args[i]) : std::string_view{};
        };
        BrandingSettings& brand = settings.Branding;
        // Only the value 1 sets a flag; 0, 2 or a word leave it clear.
        if (TextToInt(argument(branding, 0)) == 1) {
            brand.BrandSourceDisk = true;
        }
        if (TextToInt(argument(branding, 1)) == 1) {
            brand.BrandDestinationIni = true;
            // The .INI file and section are read only when the destination flag is 1; otherwise
            // they stay empty.
            SetText(brand.BrandIniFile, "BRANDING", argument(branding, 2));
            SetText(brand.BrandSection, "BRANDING", argument(branding, 3));
        }

        const auto dll = sv::SplitArgs(Value("INSTALL DLL", ""));
        CustomSettings& custom = settings.Custom;
        if (!dll.empty()) {
            // The first argument names the DLL; a second one equal to Y in either case marks it as
            // compressed.
            SetText(custom.InstallDll, "INSTALL DLL", dll[0]);
        }
        if (dll.size() >= 2 && EqualsIgnoreCase(dll[1], "Y")) {
            custom.InstallDllCompressed = true;
        }
        SetText(custom.EndProgram, "END PROGRAM", Value("END PROGRAM", ""));
    }

    void ReadDisks() {
        for (const std::string_view line : document_.SectionBody(kDisks)) {
            // The key is ignored: a disk's number is its position, and a line with no value or no
            // "=" still adds an empty label.
            project_.Disks.Append(DiskLabel{std::string(SplitEntry(line).value)});
        }
    }

    void ReadComponents() {
        int position = 0;
        for (const std::string_view line : document_.SectionBody(kComponents)) {
            ++position;
            const BodyEntry entry = SplitEntry(line);
            // Lines past the 31st are reported and dropped but still counted, so the reported
            // positions match the section's lines.
            if (position > kMaxComponents) {
                Report(LoadProblemKind::ComponentBeyondLimit, kComponents, position, entry.key,
                       "more than 31 components");
                continue;
            }
            ComponentEntry component;
            component.Name = std::string(entry.value);
            project_.Components.Append(std::move(component));
        }
    }

    void ReadDirectories() {
        int position = 0;
        for (const std::string_view line : document_.SectionBody(kDirectories)) {
            ++position;
            const BodyEntry entry = SplitEntry(line);
            // One trailing backslash goes; "/" and blanks are part of the text.
            const std::string directory = sv::ToLowerAscii(sv::StripTrailingBackslash(entry.value));
            // Example: "Bin\" is stored as "bin", but a text written with two trailing backslashes
            // keeps one after the load, and that case is reported below.
            if (hooks_.diagnostics != nullptr) {
                CheckDirectory(directory, position, entry.key);
            }
            project_.Directories.push_back(directory);
        }
    }

    // A text that still ends in a backslash loses it at the next load, and one that ends in a
    // blank loses it when the line is written: the next save does not read back the same.
    void CheckDirectory(const std::string& directory, int position, std::string_view key) const {
        const char* why = nullptr;
        // Stripping a second time shows whether a backslash is still left at the end.
        if (sv::StripTrailingBackslash(directory) != directory) {
            why = "\\";
        } else if (!directory.empty() && directory.back() == ' ') {
            why = "a blank";
        }
        if (why != nullptr) {
            Report(LoadProblemKind::DirectoryTextChanges, kDirectories, position, key,
                   "directory text \"" + directory + "\" still ends in " + why);
        }
    }

    // The component a number names; reports a number that names none.
    ComponentEntry* Component(std::int32_t number, std::string_view section, int position,
                              std::string_view key) const {
        // Number 0 means no component and is not reported; any other number outside 1 to the
        // component count, such as 40 with 31 components, is reported and yields null.
        ComponentEntry* component = ComponentByNumber(project_, number);
        if (component == nullptr && number != 0) {
            Report(LoadProblemKind::UnknownComponent, section, position, key,
                   "component " + std::to_string(number) + " does not exist");
        }
        return component;
    }

    static FileType TypeFromLetter(std::string_view letters) {
        // Only the first letter counts and case matters, so "w" and an empty text both give
        // Application.
        switch (letters.empty() ? '\0' : letters.front()) {
        case 'W':
            return FileType::Windows;
        case 'S':
            return FileType::System;
        case 'F':
            return FileType::Font;
        case 'B':
            return FileType::BulletinBitmap;
        default:
            return FileType::Application;
        }
    }

    static VersionCheck CheckFromLetters(std::string_view letters) {
        int rule = 0;
        switch (letters.empty() ? '\0' : letters.front()) {
        case 'C':
            rule = 1;
            break;
        case 'N':
            rule = 2;
            break;
        case 'S':
            rule = 3;
            break;
        case 'X':
            rule = 4;
            break;
        case 'E':
            rule = 5;
            break;
        default:
            rule = 0;
            break;
        }
        // A second letter "B", in upper case only, adds the backup: "NB" gives rule 2 plus 10,
        // which is IfNewerBackup.
        return MakeVersionCheck(rule, letters.size() >= 2 && letters[1] == 'B');
    }

    // The FILES keys seen so far, compared as EqualsIgnoreCase compares (ASCII letters folded):
    // views of the project's own entries, which do not move, in an open-addressed table sized
    // for the whole section, so a key costs no allocation of its own.
    class KeySet {
    public:
        explicit KeySet(std::size_t expected) {
            // The size is a power of two at least twice the expected count and never below 16, so
            // the table is at most half full and a probe always reaches a free slot; 1000 keys
            // give 2048 slots.
            std::size_t size = 16;
            while (size < 2 * expected) {
                size *= 2;
            }
            slots_.resize(size);
        }
        // False when an equal key was there already.
        bool Insert(std::string_view key) {
            // Masking works because the size is a power of two: with 2048 slots the mask keeps the
            // low 11 bits.
            const std::size_t mask = slots_.size() - 1;
            // Linear probing: step to the next slot, wrapping at the end, until a free slot or an
            // equal key turns up.
            for (std::size_t at = Hash(key) & mask;; at = (at + 1) & mask) {
                if (slots_[at].data() == nullptr) {
                    slots_[at] = key;
                    return true;
                }
                if (EqualsIgnoreCase(slots_[at], key)) {
                    return false;
                }
            }
        }

    private:
        // FNV-1a over the case-folded bytes, so keys that differ only in ASCII case hash alike, as
        // the EqualsIgnoreCase test in Insert needs; the final shift mixes high bits into the low
        // bits the mask keeps.
        static std::size_t Hash(std::string_view key) {
            std::size_t hash = 14695981039346656037ULL;
            for (const char c : key) {
                hash = (hash ^ static_cast<unsigned char>(FoldCase(c))) * 1099511628211ULL;
            }
            return hash ^ (hash >> 29);
        }
        std::vector<std::string_view> slots_; // data() null: free
    };

    // Reads every FILES line; one list of arguments serves all lines, and the caption is built
    // only when someone shows it, so a long list costs no allocation per line beyond its entry.
    void ReadFiles() {
        const auto body = document_.SectionBody(kFiles);
        // The key table is sized only when duplicates will be reported; without diagnostics it
        // stays at 16 slots and nothing is inserted.
        KeySet keysSeen(hooks_.diagnostics != nullptr ? body.size() : 0);
        // Reserves room for every line of the section up front.
        project_.Files.Reserve(project_.Files.size() + body.size());
        // One argument list is reused for all lines; SplitArgsInto refills it for each line.
        std::vector<std::string> args;
        int position = 0;
        for (const std::string_view line : body) {
            ++position;
            const BodyEntry entry = SplitEntry(line);
            // The caption text is built only when a progress hook is present.
            if (hooks_.progress != nullptr) {
                std::string caption = "Loading - ";
                caption += entry.key;
                Caption(caption);
            }
            sv::SplitArgsInto(entry.value, args);
            // A line with any other number of arguments is reported and skipped, adding no entry.
            if (args.size() != kFileValueCount) {
                Report(LoadProblemKind::FileValueCount, kFiles, position, entry.key,
                       std::to_string(args.size()) + " values instead of 9");
                continue;
            }
            FileEntry file;
            file.Name = std::string(entry.key);
            file.SourceName = sv::ToLowerAscii(args[0]);
            file.Size = TextToInt(args[1]);
            file.Overhead = TextToInt(args[2]);
            file.FileType = TypeFromLetter(args[3]);
            // Only the low 16 bits are kept, read as signed: "65535" becomes -1, which names no
            // component and is reported by Component.
            const auto number =
                static_cast<std::int16_t>(static_cast<std::uint16_t>(TextToInt(args[4])));
            if (hooks_.diagnostics != nullptr) {
                CheckNumber(kFiles, position, entry.key, "component", args[4], 16, number);
            }
            file.Component = Component(number, kFiles, position, entry.key);
            // Disk and directory keep the low 16 bits as unsigned, so "65535" and "-1" both give
            // 65535.
            file.Disk = static_cast<std::uint16_t>(TextToInt(args[5]));
            file.Directory = static_cast<std::uint16_t>(TextToInt(args[6]));
            // Any text other than "C", in either case, means the file is not archived.
            file.Archive = EqualsIgnoreCase(args[7], "C");
            file.VersionCheck = CheckFromLetters(args[8]);
            // The reference is to the entry in the list, whose Name the key table keeps a view of;
            // entries do not move, so that view stays valid.
            const FileEntry& stored = project_.Files.Append(std::move(file));
            if (hooks_.diagnostics != nullptr) {
                CheckFileNumbers(stored, position, args);
                CheckFile(stored, position, keysSeen);
            }
        }
        // Puts back the general caption after the per-file ones.
        Caption("Loading...");
    }

    void CheckFileNumbers(const FileEntry& file, int position,
                          const std::vector<std::string>& args) const {
        CheckNumber(kFiles, position, file.Name, "size", args[1], 32, file.Size);
        CheckNumber(kFiles, position, file.Name, "overhead", args[2], 32, file.Overhead);
        CheckNumber(kFiles, position, file.Name, "disk", args[5], 16, file.Disk);
        CheckNumber(kFiles, position, file.Name, "directory", args[6], 16, file.Directory);
    }

    void CheckFile(const FileEntry& file, int position, KeySet& keysSeen) const {
        // Disks count from 0, so a disk equal to the disk count is already out of range;
        // directories count from 1 with 0 for the root, so a number equal to the count is still
        // valid.
        if (file.Disk >= project_.Disks.size()) {
            Report(LoadProblemKind::DiskOutOfRange, kFiles, position, file.Name,
                   "disk " + std::to_string(file.Disk) + " but " +
                       std::to_string(project_.Disks.size()) + " disk(s)");
        }
        if (file.Directory > project_.Directories.size()) {
            Report(LoadProblemKind::DirectoryOutOfRange, kFiles, position, file.Name,
                   "directory " + std::to_string(file.Directory) + " but " +
                       std::to_string(project_.Directories.size()) + " director" +
                       (project_.Directories.size() == 1 ? "y" : "ies"));
        }
        // The source name is already lower-cased, so the 8.3 test sees the stored form.
        if (!sv::IsDosName(file.SourceName)) {
            Report(LoadProblemKind::SourceNameNotDos, kFiles, position, file.Name,
                   "source name \"" + file.SourceName + "\" is not a DOS 8.3 name");
        }
        // The check follows the append, so the first of two equal keys is kept silently and only
        // the later one is reported.
        if (!keysSeen.Insert(file.Name)) {
            Report(LoadProblemKind::DuplicateFileKey, kFiles, position, file.Name,
                   "the key appears earlier in the section");
        }
    }

    void ReadIniItems() {
        int position = 0;
        for (const std::string_view line : document_.SectionBody(kIniItems)) {
            ++position;
            const BodyEntry entry = SplitEntry(line);
            auto args = sv::SplitArgs(entry.value);
            // A line needs at least a component and an .INI file; with fewer it is reported and
            // skipped.
            if (args.size() < 2) {
                Report(LoadProblemKind::IniItemSkipped, kIniItems, position, entry.key,
                       std::to_string(args.size()) + " value(s), at least 2 needed");
                continue;
            }
            IniItem item;
            item.Name = std::string(entry.key);
            if (hooks_.diagnostics != nullptr) {
                CheckNumber(kIniItems, position, entry.key, "component", args[0], 32,
                            TextToInt(args[0]));
            }
            // Number 0 leaves the item without a component; a number that names none is reported
            // and also leaves it null.
            item.Component = Component(TextToInt(args[0]), kIniItems, position, entry.key);
            item.IniFile = std::move(args[1]);
            // Section, keyword and value are taken only when present; arguments past the fifth are
            // ignored.
            if (args.size() > 2) {
                item.Section = std::move(args[2]);
            }
            if (args.size() > 3) {
                item.Keyword = std::move(args[3]);
            }
            if (args.size() > 4) {
                item.Value = std::move(args[4]);
            }
            project_.IniItems.Append(std::move(item));
        }
    }

    void ReadPmItems() {
        int position = 0;
        for (const std::string_view line : document_.SectionBody(kPmItems)) {
            ++position;
            const BodyEntry entry = SplitEntry(line);
            // The limit is tested before the arguments, so a line that is later skipped for too
            // few values still uses up one of the 50 positions.
            if (position > kMaxPmItems) {
                Report(LoadProblemKind::PmItemBeyondLimit, kPmItems, position, entry.key,
                       "more than 50 Program Manager items");
                continue;
            }
            auto args = sv::SplitArgs(entry.value);
            if (args.size() < 2) {
                Report(LoadProblemKind::PmItemSkipped, kPmItems, position, entry.key,
                       std::to_string(args.size()) + " value(s), at least 2 needed");
                continue;
            }
            PmItem item;
            item.Name = std::string(entry.key);
            if (hooks_.diagnostics != nullptr) {
                CheckNumber(kPmItems, position, entry.key, "component", args[0], 32,
                            TextToInt(args[0]));
            }
            item.Component = Component(TextToInt(args[0]), kPmItems, position, entry.key);
            item.Command = std::move(args[1]);
            if (args.size() > 2) {
                item.Directory = std::move(args[2]);
            }
            if (args.size() > 3) {
                item.IconFile = std::move(args[3]);
            }
            if (args.size() > 4) {
                // Like a file's component, the icon index keeps the low 16 bits read as signed, so
                // "65535" becomes -1.
                item.IconIndex =
                    static_cast<std::int16_t>(static_cast<std::uint16_t>(TextToInt(args[4])));
                if (hooks_.diagnostics != nullptr) {
                    CheckNumber(kPmItems, position, entry.key, "icon index", args[4], 16,
                                item.IconIndex);
                }
            }
            project_.PmItems.Append(std::move(item));
        }
    }

    // References only: the reader owns none of the three and must not outlive them.
    InstallProject& project_;
    const ScriptDocument& document_;
    const ProjectIoHooks& hooks_;
};

// ---------------------------------------------------------------------------------------------
// Writing

// Adds the entries of one list section where AddEntry puts them: after the section's body,
// which ends at the first line that begins with "[". Its header comes with its first entry, so
// an empty list writes no section at all. Sections are written in order at the end of the
// document; the writer keeps the place of the body's end instead of searching for it.
class SectionWriter {
public:
    SectionWriter(ScriptDocument& document, std::string_view name)
        : document_(document), name_(name) {}

    void Add(std::string_view key, std::string_view value) {
        // The first Add writes the header, so a list that never calls Add leaves no section.
        if (!started_) {
            document_.AppendLine("[" + std::string(name_) + "]");
            // The body starts just after the header line.
            bodyEnd_ = document_.Lines().size();
            started_ = true;
        }
        // A line that begins with "[" ends the body: later entries go in front of it.
        const bool endsBody = !key.empty() && key.front() == '[';
        document_.InsertEntry(bodyEnd_, key, value);
        // An entry that ends the body leaves bodyEnd_ where it is, so later entries go in front of
        // it and stay inside the body.
        if (!endsBody) {
            ++bodyEnd_;
        }
    }

private:
    ScriptDocument& document_;
    // A view of the caller's name, which must outlive the writer; the section constants here are
    // static.
    std::string_view name_;
    bool started_ = false;
    // The index in the document's lines where the next entry goes; it is meaningful only once
    // started_ is set.
    std::size_t bodyEnd_ = 0;
};

const char* YesNo(bool flag) {
    return flag ? "YES" : "NO";
}

void WriteApplication(ScriptDocument& document, const ApplicationSettings& settings) {
    const auto set = [&document](std::string_view key, std::string_view value) {
        document.SetKeyValue(kApplication, key, value);
    };
    const GeneralSettings& general = settings.General;
    set("VERSION", kScriptVersion);
    set("NAME", general.Name);
    set("TITLE", general.Title);
    set("DIRECTORY", general.Directory);
    // PM GROUP, BITMAP FILE, README FILE, INSTALL DLL and END PROGRAM are left out when empty, and
    // the reader's empty fallback gives them back; NAME, TITLE and DIRECTORY are written even when
    // empty.
    if (!general.PmGroup.empty()) {
        set("PM GROUP", general.PmGroup);
    }
    set("RUN PM", YesNo(general.RunPm));

    const BackgroundSettings& background = settings.Background;
    // The first flag set wins in this order; with none set no BACKGROUND key is written, and the
    // reader's fallback then makes it DITHERED.
    if (background.BackgroundNone) {
        set("BACKGROUND", "NONE");
    } else if (background.BackgroundBitmap) {
        set("BACKGROUND", "BITMAP");
    } else if (background.BackgroundDithered) {
        set("BACKGROUND", "DITHERED");
    } else if (background.BackgroundTiled) {
        set("BACKGROUND", "TILED");
    }
    if (!background.BitmapFile.empty()) {
        set("BITMAP FILE", background.BitmapFile);
    }

    const ReadMeSettings& readMe = settings.ReadMe;
    // The same holds for the font: with no flag set README FONT is left out and reads back as
    // DEFAULT.
    if (readMe.FontDefault) {
        set("README FONT", "DEFAULT");
    } else if (readMe.FontSystem) {
        set("README FONT", "SYSTEM");
    } else if (readMe.FontAnsi) {
        set("README FONT", "ANSI");
    } else if (readMe.FontOem) {
        set("README FONT", "OEM");
    }
    set("RESIZE README", YesNo(readMe.ResizeReadMe));
    set("README AT START", YesNo(readMe.ReadMeAtStart));
    if (!readMe.ReadMeFile.empty()) {
        set("README FILE", readMe.ReadMeFile);
    }

    const BrandingSettings& brand = settings.Branding;
    if (brand.BrandSourceDisk || brand.BrandDestinationIni) {
        // The .INI file is quoted only when the plain form would not read back: blanks in it,
        // or empty before a section that would then be read in its place. The section is
        // always quoted, its own quotes doubled.
        std::string value = brand.BrandSourceDisk ? "1" : "0";
        value += brand.BrandDestinationIni ? " 1 " : " 0 ";
        // With both texts empty the .INI argument is left out, and only the quoted section follows
        // the flags.
        if (!brand.BrandIniFile.empty() || !brand.BrandSection.empty()) {
            value += sv::ArgText(brand.BrandIniFile);
        }
        value += ' ';
        value += sv::Quoted(brand.BrandSection);
        set("BRANDING", value);
    }

    const CustomSettings& custom = settings.Custom;
    if (!custom.InstallDll.empty()) {
        std::string value = sv::ArgText(custom.InstallDll);
        // The compressed flag is written only after a DLL name; without one the whole key is left
        // out.
        if (custom.InstallDllCompressed) {
            value += " Y";
        }
        set("INSTALL DLL", value);
    }
    if (!custom.EndProgram.empty()) {
        set("END PROGRAM", custom.EndProgram);
    }
}

// "%-Ws %8ld %8ld %c %2d %2d %3d %-2s %s" with W = the padded width of the source name.
std::string FileValue(const InstallProject& project, const FileEntry& file, std::size_t width) {
    // The padded source name and the right-aligned size columns give fixed positions; a field
    // wider than its column is not cut.
    std::string value = sv::PadRight(sv::ArgText(file.SourceName), width);
    value += ' ';
    value += sv::PadLeft(std::to_string(file.Size), 8);
    value += ' ';
    value += sv::PadLeft(std::to_string(file.Overhead), 8);
    value += ' ';
    value += FileTypeLetter(file.FileType);
    value += ' ';
    // The component number is written two characters wide, with 0 for a file without a component.
    value += sv::PadLeft(std::to_string(ComponentNumber(project, file.Component)), 2);
    value += ' ';
    // 16-bit values written as "%2d" and "%3d": signed, as the loader's low 16 bits read back.
    value += sv::PadLeft(std::to_string(static_cast<std::int16_t>(file.Disk)), 2);
    value += ' ';
    // Example: disk 65535 is written as -1 and directory 40000 as -25536; the loader's low 16 bits
    // turn both back.
    value += sv::PadLeft(std::to_string(static_cast<std::int16_t>(file.Directory)), 3);
    value += ' ';
    // "C " or "N " followed by the blank fills the "%-2s" column and its separator.
    value += file.Archive ? "C " : "N ";
    value += ' ';
    // The copy rule letter, with "B" added when a backup is made.
    value += VersionCheckLetters(file.VersionCheck);
    return value;
}

std::string IniValue(const InstallProject& project, const IniItem& item) {
    // The value stops at the first empty section or keyword, matching the reader, which takes
    // these arguments only when present; an empty value after a keyword is also left out.
    std::string value = std::to_string(ComponentNumber(project, item.Component));
    value += ' ';
    value += sv::ArgText(item.IniFile);
    if (item.Section.empty()) {
        return value;
    }
    value += ' ';
    value += sv::Quoted(item.Section);
    if (item.Keyword.empty()) {
        return value;
    }
    value += ' ';
    value += sv::Quoted(item.Keyword);
    if (!item.Value.empty()) {
        value += ' ';
        value += sv::Quoted(item.Value);
    }
    return value;
}

std::string PmValue(const InstallProject& project, const PmItem& item) {
    std::string value = std::to_string(ComponentNumber(project, item.Component));
    value += ' ';
    // The command is always quoted, so a command holding blanks still reads back as one argument.
    value += sv::Quoted(item.Command);
    value += ' ';
    if (item.IconFile.empty()) {
        // Last value: empty reads back as empty, so only blanks or a leading quote need quotes.
        value += item.Directory.empty() ? std::string() : sv::ArgText(item.Directory);
        return value;
    }
    // Once an icon file follows, the directory must be written even when empty so that the
    // arguments keep their positions.
    value += sv::ArgText(item.Directory);
    value += ' ';
    value += sv::ArgText(item.IconFile);
    value += ' ';
    // The index is written signed, as stored; the loader reads it back through the same low 16
    // bits.
    value += std::to_string(item.IconIndex);
    return value;
}

} // namespace

bool KeyReadsBack(std::string_view name) {
    return KeyProblem(name) == nullptr;
}

// Returns the first reason a name cannot be a key that reads back, or null; the order of the tests
// decides which reason is given.
const char* KeyProblem(std::string_view name) {
    if (name.empty()) {
        return "the name is empty";
    }
    if (name.find_first_of("\r\n") != std::string_view::npos) {
        return "the name holds a line end";
    }
    if (name.find('\0') != std::string_view::npos) {
        return "the name holds a zero byte";
    }
    if (name.front() == '[') {
        return "the name begins with \"[\", which would end the section";
    }
    if (name.front() == ';') {
        return "the name begins with \";\", which would make the line a comment";
    }
    if (name.front() == ' ') {
        return "the name begins with a blank";
    }
    if (name.find('=') != std::string_view::npos) {
        return "the name holds \"=\"";
    }
    return nullptr;
}

// Lists every text a save would write that cannot stay on one line and every list name that would
// not read back as its key; SaveProject writes nothing while this list is non-empty.
std::vector<LoadProblem> FindUnwritableEntries(const InstallProject& project) {
    std::vector<LoadProblem> problems;
    const auto report = [&problems](LoadProblemKind kind, std::string_view section, int entry,
                                    std::string_view key, std::string detail) {
        problems.push_back(
            LoadProblem{kind, std::string(section), entry, std::string(key), std::move(detail)});
    };
    // A value as written: nothing that ends its line or the text.
    const auto value = [&report](std::string_view section, int entry, std::string_view key,
                                 const char* what, std::string_view text) {
        if (const char* byte = sv::LineBreakingByte(text); byte != nullptr) {
            report(LoadProblemKind::LineBreakingByte, section, entry, key,
                   std::string(what) + " \"" + std::string(text) + "\" holds " + byte);
        }
    };
    // A list entry's name, written as the key of its line.
    const auto name = [&report](std::string_view section, int entry, std::string_view key) {
        if (const char* why = KeyProblem(key); why != nullptr) {
            report(sv::LineBreakingByte(key) != nullptr ? LoadProblemKind::LineBreakingByte
                                                        : LoadProblemKind::KeyNotReadable,
                   section, entry, key, why);
        }
    };

    const ApplicationSettings& settings = project.Settings;
    value(kApplication, 0, "NAME", "the value", settings.General.Name);
    value(kApplication, 0, "TITLE", "the value", settings.General.Title);
    value(kApplication, 0, "DIRECTORY", "the value", settings.General.Directory);
    value(kApplication, 0, "PM GROUP", "the value", settings.General.PmGroup);
    value(kApplication, 0, "BITMAP FILE", "the value", settings.Background.BitmapFile);
    value(kApplication, 0, "README FILE", "the value", settings.ReadMe.ReadMeFile);
    const BrandingSettings& brand = settings.Branding;
    // Checked only when a branding flag is set, matching when WriteApplication writes BRANDING.
    if (brand.BrandSourceDisk || brand.BrandDestinationIni) {
        value(kApplication, 0, "BRANDING", "the .INI file", brand.BrandIniFile);
        value(kApplication, 0, "BRANDING", "the section", brand.BrandSection);
    }
    value(kApplication, 0, "INSTALL DLL", "the value", settings.Custom.InstallDll);
    value(kApplication, 0, "END PROGRAM", "the value", settings.Custom.EndProgram);

    for (int i = 0; i < project.Disks.Count(); ++i) {
        value(kDisks, i + 1, std::to_string(i), "the label", project.Disks.At(i).Label);
    }
    for (int i = 0; i < project.Components.Count(); ++i) {
        value(kComponents, i + 1, std::to_string(i + 1), "the name", project.Components.At(i).Name);
    }
    for (std::size_t i = 0; i < project.Directories.size(); ++i) {
        const int entry = static_cast<int>(i) + 1;
        value(kDirectories, entry, std::to_string(entry), "the text", project.Directories[i]);
    }
    int entry = 0;
    for (const FileEntry& file : project.Files) {
        ++entry;
        name(kFiles, entry, file.Name);
        value(kFiles, entry, file.Name, "the source name", file.SourceName);
    }
    entry = 0;
    for (const IniItem& item : project.IniItems) {
        ++entry;
        name(kIniItems, entry, item.Name);
        value(kIniItems, entry, item.Name, "the .INI file", item.IniFile);
        // Mirrors IniValue, which stops at the first empty section or keyword.
        if (!item.Section.empty()) {
            value(kIniItems, entry, item.Name, "the section", item.Section);
            if (!item.Keyword.empty()) {
                value(kIniItems, entry, item.Name, "the keyword", item.Keyword);
                value(kIniItems, entry, item.Name, "the value", item.Value);
            }
        }
    }
    entry = 0;
    for (const PmItem& item : project.PmItems) {
        ++entry;
        // Matches WriteProject, which skips such items.
        if (item.Command.empty()) {
            continue; // not written
        }
        name(kPmItems, entry, item.Name);
        value(kPmItems, entry, item.Name, "the command", item.Command);
        value(kPmItems, entry, item.Name, "the directory", item.Directory);
        value(kPmItems, entry, item.Name, "the icon file", item.IconFile);
    }
    return problems;
}

bool ReadProject(InstallProject& project, const ScriptDocument& document,
                 const ProjectIoHooks& hooks) {
    // Reads a document already in memory; LoadProject loads one from a file first.
    return Reader(project, document, hooks).Run();
}

bool LoadProject(InstallProject& project, const std::string& path, bool compressed,
                 const ProjectIoHooks& hooks) {
    ScriptDocument document;
    // The failure is handed to the hook even when the load succeeds.
    const int loaded = document.Load(path, compressed);
    if (hooks.readFailure != nullptr) {
        *hooks.readFailure = document.LoadFailure();
    }
    // A document that did not load leaves the project untouched, since only the reader clears it.
    if (loaded != 0) {
        return false;
    }
    return ReadProject(project, document, hooks);
}

ScriptDocument WriteProject(const InstallProject& project, const ProjectIoHooks& hooks) {
    const auto caption = [&hooks](std::string_view text) {
        if (hooks.progress != nullptr) {
            hooks.progress->SetCaption(text);
        }
    };
    ScriptDocument document;
    // APPLICATION is filled first; the list sections then follow at the document's end in the
    // order the reader reads them.
    caption("Saving...");
    WriteApplication(document, project.Settings);

    SectionWriter disks(document, kDisks);
    for (int i = 0; i < project.Disks.Count(); ++i) {
        // Disk keys count from 0, and component and directory keys count from 1, matching the
        // positions the reader gives them.
        disks.Add(std::to_string(i), project.Disks.At(i).Label);
    }
    SectionWriter components(document, kComponents);
    for (int i = 0; i < project.Components.Count(); ++i) {
        components.Add(std::to_string(i + 1), project.Components.At(i).Name);
    }
    SectionWriter directories(document, kDirectories);
    for (std::size_t i = 0; i < project.Directories.size(); ++i) {
        directories.Add(std::to_string(i + 1), project.Directories[i]);
    }

    // The longest installed name sets the padding, so the columns line up across the whole
    // section.
    std::size_t longest = 0;
    for (const FileEntry& file : project.Files) {
        longest = std::max(longest, file.Name.size());
    }
    SectionWriter files(document, kFiles);
    std::string fileCaption;
    for (const FileEntry& file : project.Files) {
        // One caption string is reused for every file instead of being built fresh each time.
        fileCaption = "Saving - ";
        fileCaption += file.Name;
        caption(fileCaption);
        // The name, its "=" and the padded source name take longest + 13 characters, so the
        // size column stands in the same place on every line.
        files.Add(file.Name, FileValue(project, file, longest + 12 - file.Name.size()));
    }
    caption("Saving...");

    SectionWriter iniItems(document, kIniItems);
    for (const IniItem& item : project.IniItems) {
        iniItems.Add(item.Name, IniValue(project, item));
    }
    SectionWriter pmItems(document, kPmItems);
    for (const PmItem& item : project.PmItems) {
        // Items without a command are skipped, as FindUnwritableEntries expects.
        if (!item.Command.empty()) {
            pmItems.Add(item.Name, PmValue(project, item));
        }
    }
    return document;
}

bool SaveProject(const InstallProject& project, const std::string& path, bool compressed,
                 const ProjectIoHooks& hooks) {
    // The check runs before any document is built, so a failed save leaves the file on disk as it
    // was.
    const std::vector<LoadProblem> problems = FindUnwritableEntries(project);
    if (!problems.empty()) {
        if (hooks.diagnostics != nullptr) {
            for (const LoadProblem& problem : problems) {
                hooks.diagnostics->Report(problem);
            }
        }
        // The error code is set for the caller, who sees only false; the problems went to the
        // diagnostics hook when there is one.
        LastFileError = kUnwritableEntryError;
        return false;
    }
    const ScriptDocument document = WriteProject(project, hooks);
    // The caption is restored once the document is built, before the file is written.
    if (hooks.progress != nullptr) {
        hooks.progress->RestoreCaption();
    }
    // Save returns 0 on success; any other result makes the save fail.
    return document.Save(path, compressed) == 0;
}

} // namespace qs
