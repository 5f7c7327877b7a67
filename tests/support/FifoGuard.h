#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

// A named pipe at a path, for checking that code never waits on one. Opening a pipe blocks until
// the other side opens it too, so a faulty reader or writer would hang the test: if the code is
// still busy after a long cap, a watchdog plays the other side (opens and closes the pipe) until
// Finish is called, and Finish reports that it had to.
class FifoGuard {
public:
    // Creates the pipe (the path must not exist) and starts the watchdog.
    explicit FifoGuard(std::filesystem::path path);
    // Finishes if the test did not.
    ~FifoGuard();
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    // Whether the pipe could be made; a test asserts this first.
    bool Created() const { return created; }
    // Stops the watchdog. Returns true when the code under test got stuck on the pipe and had to
    // be released.
    bool Finish();

private:
    void Watch();

    std::filesystem::path path;
    bool created = false;
    std::mutex mutex;
    std::condition_variable wake;
    bool finished = false;
    bool released = false;
    std::thread watchdog;
};
