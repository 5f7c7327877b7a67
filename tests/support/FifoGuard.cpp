#include "support/FifoGuard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

namespace {

// Long enough for any honest open and read on a loaded machine; only a stuck call reaches it.
constexpr auto kCap = std::chrono::seconds(60);
constexpr auto kReleaseInterval = std::chrono::milliseconds(100);

}  // namespace

FifoGuard::FifoGuard(std::filesystem::path fifoPath) : path(std::move(fifoPath)) {
    created = mkfifo(path.c_str(), 0600) == 0;
    watchdog = std::thread([this] { Watch(); });
}

FifoGuard::~FifoGuard() {
    Finish();
}

bool FifoGuard::Finish() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
    }
    wake.notify_all();
    if (watchdog.joinable()) {
        watchdog.join();
    }
    std::lock_guard<std::mutex> lock(mutex);
    return released;
}

void FifoGuard::Watch() {
    std::unique_lock<std::mutex> lock(mutex);
    if (wake.wait_for(lock, kCap, [this] { return finished; })) {
        return;
    }
    released = true;
    // Opening for both reading and writing never blocks and completes any waiting open on the
    // other side; closing again makes a waiting read see the end of the file.
    while (!finished) {
        lock.unlock();
        const int descriptor = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (descriptor != -1) {
            close(descriptor);
        }
        lock.lock();
        wake.wait_for(lock, kReleaseInterval, [this] { return finished; });
    }
}
