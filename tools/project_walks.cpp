// When QUILL_REPORT_WALKS is set, quill says at its end how often it checked and serialised an
// installation project, so that a test can see a save doing each once.
#include "project/script_io.h"

#include <cstdio>
#include <cstdlib>

namespace quill {

namespace {

void ReportProjectWalks() {
    const qs::ProjectWalkCounts& walks = qs::ProjectWalks();
    std::fprintf(stderr, "project walks: checked %u, written %u\n", walks.checked, walks.written);
}

[[maybe_unused]] const bool kReportsWalks =
    std::getenv("QUILL_REPORT_WALKS") != nullptr && std::atexit(ReportProjectWalks) == 0;

} // namespace

} // namespace quill
