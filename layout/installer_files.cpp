/*
 * Separates disk 1's non-product files from the scanned product files and builds disk 1's
 * fixed-file list. SeparateInstallerFiles resolves the script's BITMAP FILE and INSTALL DLL
 * settings to entries of the source tree and moves them out of `files`. It then refuses root-level
 * product files whose names collide with disk 1's own files. FixedFiles builds the list in its
 * fixed order: the launcher, the script's reserved room, and the installer and look archives
 * packed into the scratch folder, with the separated files appended last. FixedFiles takes
 * SeparateInstallerFiles' result as `installerFiles`.
 */
#include "layout/installer_files.h"

#include "layout/packing.h"
#include "platform/path.h"
#include "project/script_values.h"
#include "util/fileio.h"

#include <algorithm>
#include <array>

namespace qs::layout {

namespace {

using script_values::ToLowerAscii;

// A script path below disk 1's root ("bitmaps\logo.bmp") as a directory and a name in lower
// case; false for a path that leaves the root or names a drive.
bool SplitDiskPath(const std::string& text, std::string& directory, std::string& name) {
    // Lower-cased, with backslashes turned to slashes, so a script's "BITMAPS\LOGO.BMP" matches
    // the source entry with directory "bitmaps" and name "logo.bmp".
    std::string path = ToLowerAscii(text);
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    // A leading slash names the root, and any colon a drive.
    if (path.empty() || path.front() == '/' || path.find(':') != std::string::npos) {
        return false;
    }
    std::size_t start = 0;
    // Each part between slashes must be non-empty and neither "." nor "..": "a//b", "a/" and
    // "../x" are all refused.
    for (;;) {
        const auto slash = path.find('/', start);
        const std::string part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    const auto slash = path.rfind('/');
    // A path without a slash lies in the root, so its directory is empty.
    directory = slash == std::string::npos ? "" : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    return true;
}

} // namespace

Status SeparateInstallerFiles(const InstallProject& project, const std::string& scriptBase,
                              const std::string& source, std::vector<SourceFile>& files,
                              std::vector<FixedFile>& installerFiles) {
    installerFiles.clear();
    const std::array<std::pair<const char*, const std::string*>, 2> settings{
        {{"BITMAP FILE", &project.Settings.Background.BitmapFile},
         {"INSTALL DLL", &project.Settings.Custom.InstallDll}}};
    for (const auto& [setting, value] : settings) {
        if (value->empty()) {
            continue;
        }
        std::string directory;
        std::string name;
        if (!SplitDiskPath(*value, directory, name)) {
            return FailedWith(DosError::kAccessDenied,
                              std::string(setting) + "=" + *value +
                                  ": not a path below disk 1's root, where the installer reads it");
        }
        // When both settings name the same file it is taken once, because the first setting has
        // already removed its source entry.
        bool already = false;
        for (const FixedFile& fixed : installerFiles) {
            already = already || (fixed.directory == directory && fixed.name == name);
        }
        if (already) {
            continue;
        }
        // Compared exactly, so a match depends on both sides being lower case.
        const auto found = std::find_if(files.begin(), files.end(), [&](const SourceFile& file) {
            return file.directory == directory && file.name == name;
        });
        if (found == files.end()) {
            return FailedWith(DosError::kFileNotFound,
                              std::string(setting) + "=" + *value + ": no such file in " +
                                  platform::HostSpelling(source) +
                                  " (the installer reads it plain from disk 1)");
        }
        FixedFile fixed;
        fixed.name = name;
        fixed.directory = directory;
        fixed.hostPath = found->hostPath;
        fixed.bytes = found->size;
        installerFiles.push_back(fixed);
        // Erasing the entry keeps the file out of the product list, so it is not packed or placed
        // as a product file.
        files.erase(found);
    }
    const std::array<std::string, 4> own{ToLowerAscii(scriptBase) + ".exe",
                                         ToLowerAscii(scriptBase) + ".inf", "install.bin",
                                         "orv3d.bin"};
    const std::array<std::string, 2> always{"install.exe", "install.inf"};
    // Only files in the root are checked, because every name in `own` and `always` is a file in
    // disk 1's root.
    for (const SourceFile& file : files) {
        if (!file.directory.empty()) {
            continue;
        }
        // install.exe and install.inf are refused whatever the script name is, alongside the
        // current name's .exe and .inf.
        const bool clash = std::find(own.begin(), own.end(), file.name) != own.end() ||
                           std::find(always.begin(), always.end(), file.name) != always.end();
        if (clash) {
            return FailedWith(DosError::kFileExists,
                              file.hostPath +
                                  ": named like one of the installer's own files on "
                                  "disk 1 (" +
                                  ToLowerAscii(scriptBase) +
                                  ".exe, .inf, install.bin, orv3d.bin); give the product file "
                                  "another name or move it into a folder");
        }
    }
    return Success();
}

Status FixedFiles(const FixedInputs& inputs, const std::string& scratch, std::uint64_t scriptRoom,
                  const std::vector<FixedFile>& installerFiles, std::vector<FixedFile>& fixed) {
    fixed.clear();
    // Without a launcher none is placed, and the script entry comes first.
    if (!inputs.launcher.empty()) {
        FixedFile launcher;
        launcher.name = inputs.scriptBase + ".EXE";
        launcher.hostPath = inputs.launcher;
        // Sized from the host file and marked executable, so the copy on disk can be run.
        launcher.bytes = FileSize(inputs.launcher.c_str());
        launcher.executable = true;
        fixed.push_back(launcher);
    }
    // The script gets no host path: only `scriptRoom` bytes are kept for it, and the real script
    // is written to disk 1 after placement.
    FixedFile script;
    script.name = inputs.scriptBase + ".INF";
    script.bytes = scriptRoom;
    fixed.push_back(script);
    const std::array<std::pair<const std::string*, const char*>, 2> archives{
        {{&inputs.installer, "INSTALL.BIN"}, {&inputs.look, "ORV3D.BIN"}}};
    for (const auto& [input, name] : archives) {
        if (input->empty()) {
            continue;
        }
        FixedFile packed;
        packed.name = name;
        packed.hostPath = scratch + "/" + name;
        // The stored name is the input's last part after '/' or '\\'. With neither, find_last_of
        // gives npos, and npos + 1 wraps to 0, which keeps the whole string.
        const std::string stored = input->substr(input->find_last_of("/\\") + 1);
        if (Status made = PackFixedArchive(*input, stored, packed.hostPath); !made.ok()) {
            return made;
        }
        // Sized after packing, so placement counts the archive rather than the input.
        packed.bytes = FileSize(packed.hostPath.c_str());
        fixed.push_back(packed);
    }
    // The BITMAP FILE and INSTALL DLL files come last, after the archives.
    fixed.insert(fixed.end(), installerFiles.begin(), installerFiles.end());
    return Success();
}

} // namespace qs::layout
