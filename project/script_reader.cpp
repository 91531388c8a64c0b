// Reading a script into a project: the sections in their order, each value by the rules of its
// field, and an account of what could not be taken as written.
#include "project/key_set.h"
#include "project/script_io.h"
#include "project/script_sections.h"
#include "project/script_values.h"
#include "util/text.h"

#include <span>
#include <string_view>
#include <vector>

namespace qs {

namespace sv = script_values;
using namespace script_sections;

namespace {

// Each FILES line must split into exactly this many arguments; ReadFiles skips any other line and
// reports how many it found.
constexpr std::size_t kFileValueCount = 9;

// One body line read the way the by-position accessors read it: the key is the text before the
// first "=" (empty without one); the value is the text after it, but empty for a line without
// "=" or one that begins with "=".
struct BodyEntry {
    std::string_view key;
    std::string_view value;
};

// Only the first "=" splits the line, so "NAME=a=b" gives the key "NAME" and the value "a=b".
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
    // Leading blanks are skipped. A blank after the digits is not a digit, so "12 " is reported as
    // not a number.
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    // A text made only of blanks is reported, while the empty text is accepted because it reads as
    // 0.
    if (i == text.size()) {
        return i == 0 ? nullptr : "is not a number";
    }
    if (text[i] == '+' || text[i] == '-') {
        ++i;
    }
    // A "$" after the optional sign makes the digits hexadecimal, so "-$1F" is checked against the
    // hexadecimal digits.
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) {
        ++i;
    }
    // This records whether any digit is not '0'. That tells a written zero such as "000" apart
    // from a value that overflowed to 0.
    bool nonZero = false;
    const std::string_view digits = hex ? "0123456789abcdefABCDEF" : "0123456789";
    for (std::size_t at = i; at < text.size(); ++at) {
        if (digits.find(text[at]) == std::string_view::npos) {
            return "is not a number";
        }
        nonZero = nonZero || text[at] != '0';
    }
    // A sign or "$" with no digits after it, such as "-" or "$", is not a number.
    if (i == text.size()) {
        return "is not a number";
    }
    const std::int32_t value = TextToInt(text);
    // An all-zero reading of digits that are not all zero means the value did not fit 32 bits, for
    // example "99999999999".
    if (value == 0 && nonZero) {
        return "does not fit 32 bits";
    }
    // This accepts both the signed and the unsigned 16-bit range. So "65535" passes, but "99999"
    // is reported even though its low 16 bits are kept.
    if (bits == 16 && (value < -32768 || value > 65535)) {
        return "does not fit 16 bits";
    }
    return nullptr;
}

// It fills the project from the document and sends each problem to the diagnostics hook. The
// references must outlive Run.
class Reader {
public:
    Reader(InstallProject& project, const ScriptDocument& document, const ProjectIoHooks& hooks)
        : project_(project), document_(document), hooks_(hooks) {}

    // The project is cleared before the version check, so a script of the wrong version leaves it
    // empty. The sections are read in a fixed order: disks, components and directories come before
    // the files, INI items and PM items that look them up or are checked against their counts.
    bool Run() {
        ClearProject(project_);
        // A missing VERSION key reads as empty, and the comparison ignores case.
        const std::string version = document_.GetKeyValue(kApplication, "VERSION", "");
        if (!EqualsIgnoreCase(version, kScriptVersion)) {
            // The detail tells three cases apart: no APPLICATION section at all, the section
            // without a VERSION entry, or a VERSION entry with another value.
            Report(LoadProblemKind::WrongVersion, kApplication, 0, "VERSION",
                   document_.FindSection(kApplication) < 0 ? "no APPLICATION section"
                   : version.empty() && !HasVersionKey()   ? "no VERSION entry"
                                                           : "VERSION=" + version);
            if (hooks_.messages != nullptr) {
                hooks_.messages->ShowMessage(kVersionMessage, MessageIcon::Stop);
            }
            // LoadProject turns this false into its wrong-version error; no other problem stops a
            // load.
            return false;
        }
        Caption("Loading...");
        ReadApplication();
        ReadDisks();
        ReadComponents();
        ReadDirectories();
        ReadFiles();
        ReadIniItems();
        ReadPmItems();
        // The caption is handed back only after a successful read; ReadFiles has left it at
        // "Loading...".
        if (hooks_.progress != nullptr) {
            hooks_.progress->RestoreCaption();
        }
        return true;
    }

private:
    bool HasVersionKey() const {
        // A missing key and an empty value both read as empty; tell them apart for the report.
        const std::string marker = "\x01";
        return document_.GetKeyValue(kApplication, "VERSION", marker) != marker;
    }

    // Captions are dropped when there is no progress hook.
    void Caption(std::string_view text) const {
        if (hooks_.progress != nullptr) {
            hooks_.progress->SetCaption(text);
        }
    }

    // Problems are only built when a diagnostics hook is set. The entry is the 1-based line
    // position in a list section and 0 for APPLICATION.
    void Report(LoadProblemKind kind, std::string_view section, int entry, std::string_view key,
                std::string detail) const {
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

    // Only APPLICATION entries are read through here; a missing key gives the fallback.
    std::string Value(std::string_view key, std::string_view fallback) const {
        return document_.GetKeyValue(kApplication, key, fallback);
    }

    // Copies an APPLICATION text into its field, which keeps 255 characters; a longer text is
    // reported with its start and length.
    void SetText(std::string& field, std::string_view key, std::string_view text) const {
        // The field is set whether or not the text was too long, so the report describes a text
        // that has already been cut.
        SetField(field, text);
        if (text.size() > kFieldMaxLength && hooks_.diagnostics != nullptr) {
            // Only the first 40 characters are quoted. A 300-character title, for example, is
            // reported as "a text of 300 characters" with its start.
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
        // The report names the value actually stored (`read`), after any cast, next to the text
        // that was written.
        if (const char* change = NumberChange(text, bits); change != nullptr) {
            Report(LoadProblemKind::NumberChanged, section, position, key,
                   std::string(what) + " " + std::string(text) + " " + change + "; read as " +
                       std::to_string(read));
        }
    }

    void ReadApplication() {
        ApplicationSettings& settings = project_.Settings;
        GeneralSettings& general = settings.General;
        SetText(general.Name, "NAME", Value("NAME", ""));
        SetText(general.Title, "TITLE", Value("TITLE", ""));
        SetText(general.Directory, "DIRECTORY", Value("DIRECTORY", ""));
        SetText(general.PmGroup, "PM GROUP", Value("PM GROUP", ""));
        // A missing key reads as empty, which ParseBool turns into false.
        general.RunPm = ParseBool(Value("RUN PM", ""), false);

        BackgroundSettings& background = settings.Background;
        // The settings are reset before one style flag is set, so only one style flag is set after
        // the read. A missing key or an unknown word gives DITHERED.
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
        // The same pattern as BACKGROUND: a missing key or an unknown word gives the default font.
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
        const auto argument = [](const std::vector<std::string>& args, std::size_t i) {
            return i < args.size() ? std::string_view(args[i]) : std::string_view{};
        };
        BrandingSettings& brand = settings.Branding;
        // Only the exact value 1 sets a flag. For example, "1 1 setup.ini Brand" sets both flags
        // and stores "setup.ini" and "Brand". The file and section are read only when the second
        // argument is 1.
        if (TextToInt(argument(branding, 0)) == 1) {
            brand.BrandSourceDisk = true;
        }
        if (TextToInt(argument(branding, 1)) == 1) {
            brand.BrandDestinationIni = true;
            // Both texts are reported under the key BRANDING, since they share one entry.
            SetText(brand.BrandIniFile, "BRANDING", argument(branding, 2));
            SetText(brand.BrandSection, "BRANDING", argument(branding, 3));
        }

        const auto dll = sv::SplitArgs(Value("INSTALL DLL", ""));
        CustomSettings& custom = settings.Custom;
        // A missing INSTALL DLL key splits into no arguments and leaves the fields as ClearProject
        // set them.
        if (!dll.empty()) {
            SetText(custom.InstallDll, "INSTALL DLL", dll[0]);
        }
        // The compression flag needs a second argument of "Y" in either case, as in "custom.dll
        // y".
        if (dll.size() >= 2 && EqualsIgnoreCase(dll[1], "Y")) {
            custom.InstallDllCompressed = true;
        }
        SetText(custom.EndProgram, "END PROGRAM", Value("END PROGRAM", ""));
    }

    // Every body line becomes a disk, with no limit and no report. A line without "=" gives an
    // empty label. Disk numbers in FILES are 0-based positions here, as CheckFile's test shows.
    void ReadDisks() {
        for (const std::string_view line : document_.SectionBody(kDisks)) {
            project_.Disks.Append(DiskLabel{std::string(SplitEntry(line).value)});
        }
    }

    void ReadComponents() {
        int position = 0;
        for (const std::string_view line : document_.SectionBody(kComponents)) {
            ++position;
            const BodyEntry entry = SplitEntry(line);
            // Lines past the limit are reported and dropped. The position keeps counting them, so
            // reports name their place in the section.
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
            if (hooks_.diagnostics != nullptr) {
                // The check runs only when someone will see its report; the directory is stored
                // either way.
                CheckDirectory(directory, position, entry.key);
            }
            project_.Directories.push_back(directory);
        }
    }

    // A text that still ends in a backslash loses it at the next load, and one that ends in a
    // blank loses it when the line is written: the next save does not read back the same.
    void CheckDirectory(const std::string& directory, int position, std::string_view key) const {
        const char* why = nullptr;
        // Stripping again detects text that had two trailing backslashes, such as "app\\\\".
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
        // A lookup that fails for number 0 is not reported, so 0 can leave the component unset
        // without a report.
        ComponentEntry* component = ComponentByNumber(project_, number);
        if (component == nullptr && number != 0) {
            Report(LoadProblemKind::UnknownComponent, section, position, key,
                   "component " + std::to_string(number) + " does not exist");
        }
        return component;
    }

    // Only the first letter counts, and case matters, so "w" or an empty text gives Application.
    static FileType TypeFromLetter(std::string_view letters) {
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

    // The first letter picks rule 1 to 5, and anything else gives 0. A second letter 'B' sets the
    // flag. So "NB" gives rule 2 with the flag, and "B" alone gives rule 0 without it.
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
        return MakeVersionCheck(rule, letters.size() >= 2 && letters[1] == 'B');
    }

    // Reads every FILES line; one list of arguments serves all lines, and the caption is built
    // only when someone shows it, so a long list costs no allocation per line beyond its entry.
    void ReadFiles() {
        const auto body = document_.SectionBody(kFiles);
        // The key set holds entries only when diagnostics will report duplicates; otherwise it is
        // created empty.
        KeySet keysSeen(hooks_.diagnostics != nullptr ? body.size() : 0);
        project_.Files.Reserve(project_.Files.size() + body.size());
        std::vector<std::string> args;
        int position = 0;
        for (const std::string_view line : body) {
            ++position;
            const BodyEntry entry = SplitEntry(line);
            // The caption string is built only when a progress hook will show it.
            if (hooks_.progress != nullptr) {
                std::string caption = "Loading - ";
                caption += entry.key;
                Caption(caption);
            }
            sv::SplitArgsInto(entry.value, args);
            // A line with too many or too few values is reported and skipped whole, and it is not
            // stored.
            if (args.size() != kFileValueCount) {
                Report(LoadProblemKind::FileValueCount, kFiles, position, entry.key,
                       std::to_string(args.size()) + " values instead of 9");
                continue;
            }
            FileEntry file;
            file.Name = entry.key;
            // The source name is stored lowercased, while the file key keeps its case.
            file.SourceName = sv::ToLowerAscii(args[0]);
            file.Size = TextToInt(args[1]);
            file.Overhead = TextToInt(args[2]);
            file.FileType = TypeFromLetter(args[3]);
            // Only the low 16 bits are kept, read as signed. So "65535" becomes -1 and "99999"
            // becomes 34463.
            const auto number =
                static_cast<std::int16_t>(static_cast<std::uint16_t>(TextToInt(args[4])));
            if (hooks_.diagnostics != nullptr) {
                CheckNumber(kFiles, position, entry.key, "component", args[4], 16, number);
            }
            file.Component = Component(number, kFiles, position, entry.key);
            // Disk and directory keep their low 16 bits unsigned, so "-1" becomes 65535 and then
            // fails the range checks in CheckFile.
            file.Disk = static_cast<std::uint16_t>(TextToInt(args[5]));
            file.Directory = static_cast<std::uint16_t>(TextToInt(args[6]));
            // Any value other than "C", in either case, clears the archive flag.
            file.Archive = EqualsIgnoreCase(args[7], "C");
            file.VersionCheck = CheckFromLetters(args[8]);
            // The file has been moved, so the checks read the stored entry.
            const FileEntry& stored = project_.Files.Append(std::move(file));
            if (hooks_.diagnostics != nullptr) {
                CheckFileNumbers(stored, position, args);
                CheckFile(stored, position, keysSeen);
            }
        }
        Caption("Loading...");
    }

    void CheckFileNumbers(const FileEntry& file, int position,
                          const std::vector<std::string>& args) const {
        // Size and overhead are checked as 32-bit numbers, and disk and directory as 16-bit ones,
        // matching how each was stored.
        CheckNumber(kFiles, position, file.Name, "size", args[1], 32, file.Size);
        CheckNumber(kFiles, position, file.Name, "overhead", args[2], 32, file.Overhead);
        CheckNumber(kFiles, position, file.Name, "disk", args[5], 16, file.Disk);
        CheckNumber(kFiles, position, file.Name, "directory", args[6], 16, file.Directory);
    }

    void CheckFile(const FileEntry& file, int position, KeySet& keysSeen) const {
        // The entry was just appended; earlier keys are found by their place in the list.
        const auto stored = static_cast<std::uint32_t>(project_.Files.Count() - 1);
        const auto keyOf = [this](std::uint32_t at) -> std::string_view {
            return project_.Files.At(static_cast<int>(at)).Name;
        };
        // Disks are numbered from 0, so a number equal to the disk count is out of range.
        if (file.Disk >= project_.Disks.size()) {
            Report(LoadProblemKind::DiskOutOfRange, kFiles, position, file.Name,
                   "disk " + std::to_string(file.Disk) + " but " +
                       std::to_string(project_.Disks.size()) + " disk(s)");
        }
        // Unlike disks, a directory number equal to the count passes; only numbers above it are
        // reported.
        if (file.Directory > project_.Directories.size()) {
            Report(LoadProblemKind::DirectoryOutOfRange, kFiles, position, file.Name,
                   "directory " + std::to_string(file.Directory) + " but " +
                       std::to_string(project_.Directories.size()) + " director" +
                       (project_.Directories.size() == 1 ? "y" : "ies"));
        }
        if (!sv::IsDosName(file.SourceName)) {
            Report(LoadProblemKind::SourceNameNotDos, kFiles, position, file.Name,
                   "source name \"" + file.SourceName + "\" is not a DOS 8.3 name");
        }
        // Only later repeats of a key are reported. Every repeated line is still kept in the list.
        if (!keysSeen.Insert(file.Name, stored, keyOf)) {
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
            // A line needs a component and an INI file; the section, keyword and value that follow
            // may each be missing and stay empty.
            if (args.size() < 2) {
                Report(LoadProblemKind::IniItemSkipped, kIniItems, position, entry.key,
                       std::to_string(args.size()) + " value(s), at least 2 needed");
                continue;
            }
            IniItem item;
            item.Name = std::string(entry.key);
            if (hooks_.diagnostics != nullptr) {
                // The component number is checked as 32 bits here and is not cut to 16 as in
                // FILES.
                CheckNumber(kIniItems, position, entry.key, "component", args[0], 32,
                            TextToInt(args[0]));
            }
            item.Component = Component(TextToInt(args[0]), kIniItems, position, entry.key);
            item.IniFile = std::move(args[1]);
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
            // As with components, lines past the limit are dropped before their values are split.
            if (position > kMaxPmItems) {
                Report(LoadProblemKind::PmItemBeyondLimit, kPmItems, position, entry.key,
                       "more than 50 Program Manager items");
                continue;
            }
            auto args = sv::SplitArgs(entry.value);
            // A PM item needs a component and a command; the directory, icon file and icon index
            // may be missing.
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
                // The icon index keeps its low 16 bits as signed. "65535" reads as -1 with no
                // report, since it lies inside the accepted 16-bit range.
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

    // References only: the project, document and hooks belong to the caller.
    InstallProject& project_;
    const ScriptDocument& document_;
    const ProjectIoHooks& hooks_;
};

} // namespace

// This returns false only for a wrong or missing version. Every other problem goes to the
// diagnostics hook and the load goes on.
bool ReadProject(InstallProject& project, const ScriptDocument& document,
                 const ProjectIoHooks& hooks) {
    return Reader(project, document, hooks).Run();
}

Status LoadProject(InstallProject& project, const std::string& path, bool compressed,
                   const ProjectIoHooks& hooks) {
    ScriptDocument document;
    // When the document fails to load, its status is returned and the project is left as it was,
    // since ClearProject has not run yet.
    if (Status loaded = document.Load(path, compressed); !loaded.ok()) {
        return loaded;
    }
    if (!ReadProject(project, document, hooks)) {
        return FailedWith(kWrongVersionError);
    }
    return Success();
}

} // namespace qs
