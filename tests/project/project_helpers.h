// Shared pieces of the project tests: a private scratch directory, whole-file reads and writes
// (from common/temp_dir.h), and recorders for the loader's caption, messages and diagnostics.
#pragma once

#include "common/temp_dir.h"
#include "project/observer.h"
#include "project/project.h"

#include <string>
#include <string_view>
#include <vector>

namespace qs::test {

std::string Fixture(std::string_view name); // path of tests/data/project/<name>

// Lines joined with CR LF after each.
std::string CrLf(const std::vector<std::string>& lines);

class CaptionRecorder : public ProgressObserver {
public:
    void SetCaption(std::string_view text) override { captions.emplace_back(text); }
    void RestoreCaption() override { captions.emplace_back("<title>"); }
    std::vector<std::string> captions;
};

class MessageRecorder : public MessageSink {
public:
    void ShowMessage(std::string_view text, MessageIcon icon) override {
        texts.emplace_back(text);
        icons.push_back(icon);
    }
    std::vector<std::string> texts;
    std::vector<MessageIcon> icons;
};

class ProblemRecorder : public LoadDiagnostics {
public:
    void Report(const LoadProblem& problem) override { problems.push_back(problem); }
    std::vector<LoadProblem> problems;
};

// Loads `text` as a plain script (through a file, as Import does).
bool LoadText(InstallProject& project, std::string_view text, const ProjectIoHooks& hooks = {});
// The plain script SaveProject writes for the project.
std::string SaveText(const InstallProject& project);

// A small project with one of everything, for round trips.
void FillSample(InstallProject& project);

} // namespace qs::test
