// The floor of scanning a disk: walk the tree (every directory read once, in no particular
// order), open each regular file relative to its directory and read its first 64 bytes, nothing
// else. bench/scan.sh runs it beside `quill scan` on the same tree.
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::size_t files = 0;
std::size_t bytes = 0;

void Walk(int directory) {
    DIR* listing = ::fdopendir(directory);
    if (listing == nullptr) {
        ::close(directory);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        if (entry->d_type == DT_DIR) {
            const int child =
                ::openat(::dirfd(listing), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (child >= 0) {
                Walk(child);
            }
        } else if (entry->d_type == DT_REG) {
            const int file = ::openat(::dirfd(listing), entry->d_name, O_RDONLY | O_CLOEXEC);
            if (file >= 0) {
                char head[64];
                const ssize_t got = ::read(file, head, sizeof head);
                bytes += got > 0 ? static_cast<std::size_t>(got) : 0;
                ++files;
                ::close(file);
            }
        }
    }
    ::closedir(listing);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scan_floor DIRECTORY\n");
        return 2;
    }
    const int root = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) {
        std::perror(argv[1]);
        return 1;
    }
    Walk(root);
    std::printf("%zu files, %zu bytes read\n", files, bytes);
    return 0;
}
