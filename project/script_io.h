// Loading a project from an installation script and saving it as one.
#pragma once

#include "project/observer.h"
#include "project/project.h"
#include "script/document.h"

#include <string>

namespace qs {

// The message the loader shows for a script of another format version.
inline constexpr const char* kVersionMessage = "Unable to load file - incorrect version number.";
// The format version this kit reads and writes.
inline constexpr const char* kScriptVersion = "2.8";

// Reads the script at `path` (the INF2 container when `compressed`, else plain text) into the
// project. A file that cannot be read: false, project untouched, nothing shown. A wrong or
// missing VERSION: the version message, false, project cleared. Otherwise true with everything
// readable loaded; entries that cannot be read are skipped (and reported to hooks.diagnostics).
bool LoadProject(InstallProject& project, const std::string& path, bool compressed,
                 const ProjectIoHooks& hooks = {});

// The same from a document already in memory: clears the project, checks the version and fills
// the project. Reads every section once, so time grows with the size of the script.
bool ReadProject(InstallProject& project, const ScriptDocument& document,
                 const ProjectIoHooks& hooks = {});

// Writes the project to `path` (compressed or plain). True when the file was written; on
// failure the previous file is left as it was and LastFileError holds the DOS code.
bool SaveProject(const InstallProject& project, const std::string& path, bool compressed,
                 const ProjectIoHooks& hooks = {});

// The document SaveProject writes: every section in its order and line format.
ScriptDocument WriteProject(const InstallProject& project, const ProjectIoHooks& hooks = {});

// Whether a list entry's name survives as the key of its line: it must not be empty, begin
// with "[" or ";" or a blank, end with a blank, or hold "=". (Keys cannot be quoted.)
bool KeyReadsBack(const std::string& name);

} // namespace qs
