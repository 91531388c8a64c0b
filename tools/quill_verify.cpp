// quill verify: the release check of a finished disk set against its script.
#include "platform/terminal.h"
#include "tools/commands.h"
#include "tools/report.h"
#include "verify/verify.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace quill {

namespace {

constexpr const char* kName = "verify";

std::string Count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

int RunVerify(const Call& call) {
    qs::VerifyRequest request;
    request.scriptPath = call.Operand(0);
    request.disks.assign(call.Operands().begin() + 1, call.Operands().end());
    request.images = call.Has("images");
    request.withImages = call.Has("with-images");
    if (request.images && request.withImages) {
        return WrongCall(call.Spec(), "--images and --with-images exclude each other");
    }
    if (call.Has("script-name")) {
        request.launcherName = call.Value("script-name");
        if (request.launcherName.empty() ||
            request.launcherName.find_first_of("./\\:") != std::string::npos) {
            return WrongCall(call.Spec(), "--script-name needs a name without extension or path, "
                                          "not '" +
                                              request.launcherName + "'");
        }
    }

    qs::VerifyProgress progress;
    if (qs::platform::StandardErrorIsTerminal()) {
        progress = [](std::size_t disk, std::string_view path) {
            std::fprintf(stderr, "%s\n",
                         Printable(std::to_string(disk) + ":" + std::string(path)).c_str());
        };
    }
    const qs::VerifyReport report = qs::VerifyDiskSet(request, progress);
    for (const qs::VerifyProblem& problem : report.problems) {
        PrintLine(qs::DescribeVerifyProblem(problem));
    }
    const std::string checked = Count(request.disks.size(), "disk", "disks") + ", " +
                                Count(report.filesChecked, "file", "files") + " checked";
    if (!report.ok()) {
        return Fail(kName, request.scriptPath,
                    checked + "; " + Count(report.problems.size(), "problem", "problems") +
                        " found");
    }
    PrintLine(request.scriptPath + ": " + checked + "; no problems found");
    return kExitOk;
}

} // namespace quill
