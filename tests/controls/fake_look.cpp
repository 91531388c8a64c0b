// A stand-in for the 3-D look library. It writes the name of every call it gets, one a line,
// to the file named by QS_FAKE_LOOK_LOG, so a test can see the calls even after the library
// has been freed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void Note(const char* what, unsigned first = 0, unsigned second = 0) {
    const char* path = std::getenv("QS_FAKE_LOOK_LOG");
    if (path == nullptr) {
        return;
    }
    std::FILE* file = std::fopen(path, "a");
    if (file == nullptr) {
        return;
    }
    std::fprintf(file, "%s %u %u\n", what, first, second);
    std::fclose(file);
}

} // namespace

FAKE_EXPORT std::uint16_t ORV3D_12(void* /*instance*/) {
    Note("register");
#ifdef FAKE_LOOK_REFUSE_REGISTER
    return 0;
#else
    return 1;
#endif
}

FAKE_EXPORT std::uint16_t ORV3D_16(void* /*instance*/) {
    Note("enable");
#ifdef FAKE_LOOK_REFUSE_ENABLE
    return 0;
#else
    return 7;
#endif
}

FAKE_EXPORT std::uint16_t ORV3D_13(void* /*instance*/) {
    Note("unregister");
    return 0;
}

FAKE_EXPORT std::uint16_t ORV3D_21(void* /*window*/, std::uint16_t first, std::uint16_t second) {
    Note("window", first, second);
    return 0;
}

FAKE_EXPORT std::uint16_t ORV3D_2(void* /*dialog*/, std::uint16_t flags) {
    Note("dialog", flags);
    return 0;
}

#ifndef FAKE_LOOK_MISSING_ENTRY
FAKE_EXPORT std::uint16_t ORV3D_3(void* /*control*/) {
    Note("control");
    return 0;
}
#endif
