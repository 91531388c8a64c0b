// Writing a project as a script: every section in its order and line format.
#include "project/script_io.h"
#include "project/script_sections.h"
#include "project/script_values.h"
#include "script/container.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace qs {

namespace sv = script_values;
using namespace script_sections;

namespace {

// Adds the entries of one list section where AddEntry puts them: after the section's body,
// which ends at the first line that begins with "[". Its header comes with its first entry, so
// an empty list writes no section at all. Sections are written in order at the end of the
// document; the writer keeps the place of the body's end instead of searching for it.
class SectionWriter {
public:
    SectionWriter(ScriptDocument& document, std::string_view name)
        : document_(document), name_(name) {}

    void Add(std::string_view key, std::string_view value) {
        if (!started_) {
            document_.AppendLine("[" + std::string(name_) + "]");
            bodyEnd_ = document_.Lines().size();
            started_ = true;
        }
        // A line that begins with "[" ends the body: later entries go in front of it.
        const bool endsBody = !key.empty() && key.front() == '[';
        document_.InsertEntry(bodyEnd_, key, value);
        if (!endsBody) {
            ++bodyEnd_;
        }
    }

private:
    ScriptDocument& document_;
    std::string_view name_;
    bool started_ = false;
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
    if (!general.PmGroup.empty()) {
        set("PM GROUP", general.PmGroup);
    }
    set("RUN PM", YesNo(general.RunPm));

    const BackgroundSettings& background = settings.Background;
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
    std::string value = sv::PadRight(sv::ArgText(file.SourceName), width);
    value += ' ';
    value += sv::PadLeft(std::to_string(file.Size), 8);
    value += ' ';
    value += sv::PadLeft(std::to_string(file.Overhead), 8);
    value += ' ';
    value += FileTypeLetter(file.FileType);
    value += ' ';
    value += sv::PadLeft(std::to_string(ComponentNumber(project, file.Component)), 2);
    value += ' ';
    // 16-bit values written as "%2d" and "%3d": signed, as the loader's low 16 bits read back.
    value += sv::PadLeft(std::to_string(static_cast<std::int16_t>(file.Disk)), 2);
    value += ' ';
    value += sv::PadLeft(std::to_string(static_cast<std::int16_t>(file.Directory)), 3);
    value += ' ';
    value += file.Archive ? "C " : "N ";
    value += ' ';
    value += VersionCheckLetters(file.VersionCheck);
    return value;
}

std::string IniValue(const InstallProject& project, const IniItem& item) {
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
    value += sv::Quoted(item.Command);
    value += ' ';
    if (item.IconFile.empty()) {
        // Last value: empty reads back as empty, so only blanks or a leading quote need quotes.
        value += item.Directory.empty() ? std::string() : sv::ArgText(item.Directory);
        return value;
    }
    value += sv::ArgText(item.Directory);
    value += ' ';
    value += sv::ArgText(item.IconFile);
    value += ' ';
    value += std::to_string(item.IconIndex);
    return value;
}

// The captions a save shows: "Saving...", then "Saving - " and each file's name in script
// order, then "Saving..." again while the rest is written.
void ShowSavingCaptions(const InstallProject& project, ProgressObserver* progress) {
    if (progress == nullptr) {
        return;
    }
    progress->SetCaption("Saving...");
    std::string fileCaption;
    for (const FileEntry& file : project.Files) {
        fileCaption = "Saving - ";
        fileCaption += file.Name;
        progress->SetCaption(fileCaption);
    }
    progress->SetCaption("Saving...");
}

} // namespace

ProjectWalkCounts& ProjectWalks() {
    static ProjectWalkCounts counts;
    return counts;
}

ScriptDocument WriteProject(const InstallProject& project, const ProjectIoHooks& hooks) {
    ++ProjectWalks().written;
    ScriptDocument document;
    WriteApplication(document, project.Settings);

    SectionWriter disks(document, kDisks);
    for (int i = 0; i < project.Disks.Count(); ++i) {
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

    std::size_t longest = 0;
    for (const FileEntry& file : project.Files) {
        longest = std::max(longest, file.Name.size());
    }
    SectionWriter files(document, kFiles);
    for (const FileEntry& file : project.Files) {
        // The name, its "=" and the padded source name take longest + 13 characters, so the
        // size column stands in the same place on every line.
        files.Add(file.Name, FileValue(project, file, longest + 12 - file.Name.size()));
    }

    SectionWriter iniItems(document, kIniItems);
    for (const IniItem& item : project.IniItems) {
        iniItems.Add(item.Name, IniValue(project, item));
    }
    SectionWriter pmItems(document, kPmItems);
    for (const PmItem& item : project.PmItems) {
        if (!item.Command.empty()) {
            pmItems.Add(item.Name, PmValue(project, item));
        }
    }
    ShowSavingCaptions(project, hooks.progress);
    return document;
}

Status SaveProject(const InstallProject& project, const std::string& path, bool compressed,
                   const ProjectIoHooks& hooks) {
    const std::vector<LoadProblem> problems = FindUnwritableEntries(project);
    if (!problems.empty()) {
        std::string reason = "these entries cannot be written to a script:";
        for (const LoadProblem& problem : problems) {
            if (hooks.diagnostics != nullptr) {
                hooks.diagnostics->Report(problem);
            }
            reason += "\n" + DescribeProblem(problem);
        }
        return FailedWith(kUnwritableEntryError, std::move(reason));
    }
    const ScriptDocument document = WriteProject(project);
    // A text the container cannot hold is refused before the caption shows the entries going
    // by, measured on the one document that is then written.
    if (compressed) {
        if (std::string refusal = CompressedScriptRefusal(document.SerialisedSize());
            !refusal.empty()) {
            return FailedWith(kScriptTooLongError, std::move(refusal));
        }
    }
    ShowSavingCaptions(project, hooks.progress);
    if (hooks.progress != nullptr) {
        hooks.progress->RestoreCaption();
    }
    return document.Save(path, compressed);
}

} // namespace qs
