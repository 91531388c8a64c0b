// Loading a project from an installation script and saving it as one.
#pragma once

#include "project/observer.h"
#include "project/project.h"
#include "script/document.h"
#include "util/status.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// The message the loader shows for a script of another format version.
inline constexpr const char* kVersionMessage = "Unable to load file - incorrect version number.";
// The format version this kit reads and writes.
inline constexpr const char* kScriptVersion = "2.8";

// Failure code of a script of another format version (DOS "invalid data"). The loader has shown
// the version message itself, so the failure carries no reason of its own.
inline constexpr int kWrongVersionError = 13;

// Reads the script at `path` (the INF2 container when `compressed`, else plain text) into the
// project. A file that cannot be read: the file's failure with its reason (a text holding a
// zero byte, a damaged container), project untouched, nothing shown. A wrong or missing
// VERSION: the version message, kWrongVersionError, project cleared. Otherwise success with
// everything readable loaded; entries that cannot be read are skipped (and reported to
// hooks.diagnostics).
[[nodiscard]] Status LoadProject(InstallProject& project, const std::string& path, bool compressed,
                                 const ProjectIoHooks& hooks = {});

// The same from a document already in memory: clears the project, checks the version and fills
// the project. Reads every section once, so time grows with the size of the script.
bool ReadProject(InstallProject& project, const ScriptDocument& document,
                 const ProjectIoHooks& hooks = {});

// Writes the project to `path` (compressed or plain), serialising it once. On failure the
// previous file is left as it was, and the status holds the DOS code and why: a script too
// long for the container, or the file's own error. A project holding an entry that
// FindUnwritableEntries names is not written at all: each such entry goes to
// hooks.diagnostics and is named in the reason, and the code is kUnwritableEntryError.
[[nodiscard]] Status SaveProject(const InstallProject& project, const std::string& path,
                                 bool compressed, const ProjectIoHooks& hooks = {});

// The document SaveProject writes: every section in its order and line format.
ScriptDocument WriteProject(const InstallProject& project, const ProjectIoHooks& hooks = {});

// Running totals of WriteProject and FindUnwritableEntries calls in this process: lets a test
// show that a save walks the project once. A test may reset them.
struct ProjectWalkCounts {
    unsigned written = 0;
    unsigned checked = 0;
};
ProjectWalkCounts& ProjectWalks();

// Failure code of a save refused for an entry that cannot be written (DOS "invalid data").
inline constexpr int kUnwritableEntryError = 13;

// Whether a list entry's name survives as the key of its line: it must not be empty, begin
// with "[" (the line would end the section), ";" (a comment) or a blank (trimmed away), or
// hold "=", a line end or a zero byte. Keys cannot be quoted. A blank at the end stands before
// the "=" and reads back, and so does a TAB anywhere.
bool KeyReadsBack(std::string_view name);
// Why a name does not read back as a key, or null when it does.
const char* KeyProblem(std::string_view name);

// Every entry SaveProject refuses to write, in script order: list entries whose name would not
// read back as their key (KeyNotReadable), and keys or values written to the script that hold
// a CR, LF or NUL (LineBreakingByte), which would add or break lines. Other control characters
// are written as they are: they read back unchanged, quoted where blanks separate values.
std::vector<LoadProblem> FindUnwritableEntries(const InstallProject& project);

} // namespace qs
