// The floor of loading a plain script: read the whole file and split it into lines (CR LF, CR
// or LF), each kept as a string of its own, nothing else (about 500 instructions a line, most
// of them the allocation of the line). bench/loader.sh runs it beside `quill check --text` on
// the same files.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: loader_floor SCRIPT\n");
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "rb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::string text;
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        text.append(chunk, got);
    }
    std::fclose(file);

    std::vector<std::string> lines;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const char* lf =
            static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        const char* stop = lf == nullptr ? end : lf;
        const char* cr =
            static_cast<const char*>(std::memchr(at, '\r', static_cast<std::size_t>(stop - at)));
        const char* lineEnd = cr == nullptr ? stop : cr;
        lines.emplace_back(at, static_cast<std::size_t>(lineEnd - at));
        at = lineEnd + 1;
        if (cr != nullptr && at < end && *at == '\n') {
            ++at;
        }
    }
    std::printf("%zu lines\n", lines.size());
    return 0;
}
