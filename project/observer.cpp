#include "project/observer.h"

namespace qs {

std::string DescribeProblem(const LoadProblem& problem) {
    std::string text = "[" + problem.section + "]";
    if (problem.entry > 0) {
        text += " entry " + std::to_string(problem.entry);
        if (!problem.key.empty()) {
            text += " (" + problem.key + ")";
        }
    } else if (!problem.key.empty()) {
        text += " " + problem.key;
    }
    text += ": ";
    text += problem.detail;
    switch (problem.kind) {
    case LoadProblemKind::WrongVersion:
        text += "; the script was not loaded";
        break;
    case LoadProblemKind::ComponentBeyondLimit:
    case LoadProblemKind::PmItemBeyondLimit:
        text += "; ignored";
        break;
    case LoadProblemKind::FileValueCount:
    case LoadProblemKind::IniItemSkipped:
    case LoadProblemKind::PmItemSkipped:
        text += "; skipped";
        break;
    case LoadProblemKind::UnknownComponent:
        text += "; read as no component";
        break;
    case LoadProblemKind::DiskOutOfRange:
    case LoadProblemKind::DirectoryOutOfRange:
    case LoadProblemKind::SourceNameNotDos:
    case LoadProblemKind::DuplicateFileKey:
        break;
    }
    return text;
}

} // namespace qs
