#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace crow::server::test {

// One run of the server program (CROW_HS_SERVER_BIN) as a child process, its standard error in a
// log file of its own. Killed with SIGKILL on destruction if it still runs.
class ServerProcess {
public:
    // `arguments` follow the program name. Standard output goes to `outputPath` when given.
    ServerProcess(const std::vector<std::string>& arguments, const std::string& logPath,
                  const std::string& outputPath = "");
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // The port from the "listening on" log line; -1 if the program ended first or the line did
    // not appear within `limit`.
    int WaitForPort(std::chrono::milliseconds limit);

    // Waits up to `limit` for the program to end by itself: its exit status, -1 when a signal
    // ended it, nothing when it still runs.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);

    // Sends `signal` and returns the exit status (or -1 when the signal ended it).
    int Stop(int signal);

    // Everything logged so far.
    std::string Log() const;

    // Everything written to standard output so far (with an output path).
    std::string Output() const;

private:
    // Collects the program's status if it has ended; true once it has.
    bool Ended();

    std::string logPath_;
    std::string outputPath_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

}  // namespace crow::server::test
