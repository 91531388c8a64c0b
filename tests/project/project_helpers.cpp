/*
 * Implements the shared test helpers. LoadText and SaveText run a text through LoadProject and
 * WriteProject, so round-trip tests exercise the real reader and writer, and FillSample builds a
 * project whose lists refer to each other.
 */
#include "project/project_helpers.h"

#include "project/script_io.h"

#include <string>

namespace qs::test {

std::string Fixture(std::string_view name) {
    return std::string(QUILLSET_TEST_DATA) + "/project/" + std::string(name);
}

std::string CrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

// The text goes to a file in a TempDir that exists only for this call; false selects a plain
// script rather than a compressed one, and only the status's ok flag comes back.
bool LoadText(InstallProject& project, std::string_view text, const ProjectIoHooks& hooks) {
    const TempDir dir;
    const std::string path = dir / "script.txt";
    WriteFile(path, text);
    return LoadProject(project, path, false, hooks).ok();
}

std::string SaveText(const InstallProject& project) {
    return WriteProject(project).Serialise();
}

// ClearProject runs first so nothing of the earlier content stays. The help file sits on disk 1
// and in directory 2, "help", and the PM items point at both components.
void FillSample(InstallProject& project) {
    ClearProject(project);
    auto& general = project.Settings.General;
    general.Name = "Sample";
    general.Title = "Sample Setup";
    general.Directory = "c:\\sample";
    general.PmGroup = "Sample Group";
    general.RunPm = true;
    project.Settings.ReadMe.ReadMeFile = "readme.txt";
    project.Settings.ReadMe.ResizeReadMe = true;
    project.Disks.Append(DiskLabel{"Disk 1"});
    project.Disks.Append(DiskLabel{"Disk 2"});
    ComponentEntry& main = project.Components.Append(ComponentEntry{"Main", 0, false});
    ComponentEntry& help = project.Components.Append(ComponentEntry{"Help", 0, false});
    project.Directories = {"system", "help"};

    FileEntry exe;
    exe.Name = "sample.exe";
    exe.SourceName = "sample.ex_";
    exe.Size = 123456;
    exe.Component = &main;
    exe.Archive = true;
    exe.VersionCheck = VersionCheck::IfNewerBackup;
    project.Files.Append(std::move(exe));
    FileEntry hlp;
    hlp.Name = "sample.hlp";
    hlp.SourceName = "sample.hlp";
    hlp.Size = 4096;
    hlp.Overhead = 512;
    hlp.Component = &help;
    hlp.Disk = 1;
    hlp.Directory = 2;
    project.Files.Append(std::move(hlp));

    project.IniItems.Append(IniItem{"Path", &main, "win.ini", "Sample", "Path", "c:\\sample"});
    project.PmItems.Append(
        PmItem{"Sample", &main, "c:\\sample\\sample.exe", "c:\\sample", "sample.exe", 0});
    project.PmItems.Append(PmItem{"Help", &help, "winhelp sample.hlp", "%d", "", 0});
}

} // namespace qs::test
