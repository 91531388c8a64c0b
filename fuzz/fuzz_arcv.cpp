// Archive reading and extraction over arbitrary bytes: no crash, no hang, only the documented
// result codes, the stored size on success, and an idle codec afterwards.
#include "archive/arcv.h"
#include "script/lzhuf.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The scratch folder of this run, under $TMPDIR when it names one, removed with its files when
// the fuzzer exits.
const char* const kScratchFiles[] = {"in.arv", "in.arv.2", "out.bin"};

std::string& ScratchDir() {
    static std::string dir;
    return dir;
}

void RemoveScratch() {
    for (const char* name : kScratchFiles) {
        const std::string path = ScratchDir() + "/" + name;
        ::chmod(path.c_str(), 0600);
        std::remove(path.c_str());
    }
    ::rmdir(ScratchDir().c_str());
}

const std::string& WorkDir() {
    if (ScratchDir().empty()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = (base != nullptr && base[0] == '/') ? base : "/tmp";
        pattern += "/fuzz-arcv-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        ScratchDir() = pattern;
        std::atexit(RemoveScratch);
    }
    return ScratchDir();
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::abort();
    }
    if (size > 0 && std::fwrite(data, 1, size, file) != size) {
        std::abort();
    }
    std::fclose(file);
}

bool Documented(int code) {
    return code == qs::kArcvOk || code == qs::kArcvStopped || code == qs::kArcvSizeMismatch ||
           (code >= qs::kArcvNotArchive && code <= qs::kArcvInvalidHeader) ||
           (code > 0 && code < 500);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string archive = WorkDir() + "/in.arv";
    const std::string volume = WorkDir() + "/in.arv.2";
    const std::string output = WorkDir() + "/out.bin";
    WriteFile(archive, data, size);
    // A later volume: the input's second half, so chunk headers found there lead on.
    WriteFile(volume, data + size / 2, size - size / 2);

    qs::ArcvHeader header;
    const int headerResult = qs::ReadArcvHeader(archive.c_str(), header);
    if (!Documented(headerResult) || headerResult == qs::kArcvStopped ||
        headerResult == qs::kArcvSizeMismatch || headerResult == qs::kArcvBadChecksum) {
        std::abort();
    }
    static_cast<void>(qs::IsArcvContinuation(archive.c_str()));

    int volumes = 0;
    std::uint64_t blockBytes = 0;
    const int result =
        qs::ExtractArcv(archive.c_str(), output.c_str(),
                        [&](char* buffer, std::uint32_t length, const qs::ArcvHeader&,
                            std::uint32_t number, std::uintptr_t) {
                            if (number == 0) {
                                blockBytes += length;
                                return 1;
                            }
                            if (++volumes > 4) {
                                return 0; // a chain of volumes that never ends
                            }
                            if (volume.size() + 1 > length) {
                                std::abort();
                            }
                            std::snprintf(buffer, length, "%s", volume.c_str());
                            return 1;
                        })
            .code;
    if (!Documented(result) || !qs::ProgramCodec().IsIdle()) {
        std::abort();
    }
    if (headerResult != qs::kArcvOk && result != headerResult) {
        std::abort(); // extraction checks the header exactly as the probe does
    }
    if (result == qs::kArcvOk) {
        std::FILE* file = std::fopen(output.c_str(), "rb");
        if (file == nullptr || std::fseek(file, 0, SEEK_END) != 0) {
            std::abort();
        }
        const long produced = std::ftell(file);
        std::fclose(file);
        if (produced != static_cast<long>(header.UnpackedSize)) {
            std::abort();
        }
    }
    ::chmod(output.c_str(), 0600);
    std::remove(output.c_str());
    return 0;
}
