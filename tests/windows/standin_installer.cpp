// A stand-in for the installer that a distribution disk carries: it records the command line
// it was started with and its working folder in the file named by QS_STANDIN_LOG, and ends
// with the exit code named by QS_STANDIN_EXIT (0 when unset).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <windows.h>

int main() {
    const char* log = std::getenv("QS_STANDIN_LOG");
    if (log != nullptr) {
        if (std::FILE* out = std::fopen(log, "wb")) {
            std::fprintf(out, "%s\n%s\n", ::GetCommandLineA(),
                         std::filesystem::current_path().string().c_str());
            std::fclose(out);
        }
    }
    const char* code = std::getenv("QS_STANDIN_EXIT");
    return code != nullptr ? std::atoi(code) : 0;
}
