// A FIFO's reader for tests that write into one: opened before the writer comes, so that the
// writer finds a reader, and read on a thread of its own, so that a writer in this process
// does not block.
#pragma once

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace qs::test {

// Reads a FIFO on a thread until its writer has come and gone.
class FifoReader {
public:
    explicit FifoReader(const std::string& path) {
        // Opened before the writer comes, without waiting for one.
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        thread_ = std::thread([this] { Drain(); });
    }
    ~FifoReader() {
        stop_ = true;
        thread_.join();
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;
    bool ready() const { return fd_ >= 0; }
    // What the writer sent, once it closed (or what came within five seconds).
    std::string Received() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done_ && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done_ ? text_ : std::string("(nothing closed the FIFO)");
    }

private:
    void Drain() {
        char buffer[4096];
        while (!stop_ && !done_ && fd_ >= 0) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got > 0) {
                text_.append(buffer, static_cast<std::size_t>(got));
                seenWriter_ = true;
            } else if (got == 0 && seenWriter_) {
                done_ = true; // the writer closed
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }

    int fd_ = -1;
    std::string text_;
    bool seenWriter_ = false;
    std::atomic<bool> done_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace qs::test
