// Placeholder until the container lands: every compressed read and write fails.
#include "script/container.h"

namespace qs {

int WriteCompressedScript(FileHandle /*file*/, const std::vector<std::string_view>& /*pieces*/,
                          std::string* reason) {
    if (reason != nullptr) {
        *reason = "compressed scripts are not supported yet";
    }
    return DosError::kGeneralFailure;
}

std::int32_t ReadCompressedScript(const std::string& /*path*/, std::string& /*text*/) {
    return -1;
}

} // namespace qs
