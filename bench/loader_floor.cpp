// The floor of loading a plain script: read the whole file into one block, split it into lines
// (CR LF, CR or LF) kept as views into that block, trim the blanks at both ends of each and
// find its "=", nothing else. bench/loader.sh runs it beside `quill check --text` on the same
// files.
#include <cstdio>
#include <cstring>
#include <memory>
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
    std::fseek(file, 0, SEEK_END);
    const long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    const auto size = static_cast<std::size_t>(length < 0 ? 0 : length);
    const auto text = std::make_unique_for_overwrite<char[]>(size + 1);
    const std::size_t got = std::fread(text.get(), 1, size, file);
    std::fclose(file);

    std::vector<std::string_view> lines;
    std::size_t entries = 0;
    const char* at = text.get();
    const char* const end = at + got;
    while (at < end) {
        const char* lf =
            static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        const char* stop = lf == nullptr ? end : lf;
        const char* cr =
            static_cast<const char*>(std::memchr(at, '\r', static_cast<std::size_t>(stop - at)));
        const char* lineEnd = cr == nullptr ? stop : cr;
        std::string_view line(at, static_cast<std::size_t>(lineEnd - at));
        while (!line.empty() && line.front() == ' ') {
            line.remove_prefix(1);
        }
        while (!line.empty() && line.back() == ' ') {
            line.remove_suffix(1);
        }
        if (!line.empty()) {
            lines.push_back(line);
            entries += line.find('=') != std::string_view::npos ? 1 : 0;
        }
        at = lineEnd + 1;
        if (cr != nullptr && at < end && *at == '\n') {
            ++at;
        }
    }
    std::printf("%zu lines, %zu entries\n", lines.size(), entries);
    return 0;
}
