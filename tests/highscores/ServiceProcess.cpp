/*
 * Starts the service as a child whose standard error goes into a pipe, and learns from that log
 * which port it got. The constructor blocks until the port line arrives, the log ends or ten
 * seconds pass, then hands the pipe to a thread that empties it. From then on only that thread
 * reads the descriptor, and the destructor must end the child before it can join the thread and
 * close the pipe.
 */
#include "highscores/ServiceProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

constexpr const char* kListening = "listening on 127.0.0.1:";

}  // namespace

ServiceProcess::ServiceProcess(const std::string& executable, const std::string& folder) {
    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the service; the copy made by dup2 does not
    // inherit the flag, so standard error survives execv.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return;
    }
    const std::string database = folder + "/highscores.sqlite";
    std::vector<std::string> arguments = {executable, "--port", "0", "--database", database};
    pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            // These pointers refer into the strings of arguments, which must stay unchanged until
            // execv.
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        execv(executable.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    // While the parent held a write end, read would never report the end of the log and the drain
    // thread could not finish.
    close(pipeEnds[1]);
    log = pipeEnds[0];
    if (pid < 0) {
        return;
    }
    // Read the log until the service names its port, or give up after a while.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (port == 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd waiting{log, POLLIN, 0};
        if (poll(&waiting, 1, 50) <= 0) {
            continue;
        }
        char buffer[512];
        const ssize_t n = read(log, buffer, sizeof(buffer));
        if (n <= 0) {
            break;
        }
        startLog.append(buffer, static_cast<std::size_t>(n));
        const std::size_t at = startLog.find(kListening);
        // The line may arrive in pieces, so the port is read only once its newline is there:
        // "4321" followed later by "0\n" must give 43210, not 4321.
        if (at != std::string::npos && startLog.find('\n', at) != std::string::npos) {
            port = std::atoi(startLog.c_str() + at + std::char_traits<char>::length(kListening));
        }
    }
    // Keep the pipe empty so that the service never blocks on its log.
    drain = std::thread([fd = log] {
        char buffer[512];
        while (read(fd, buffer, sizeof(buffer)) > 0) {
        }
    });
}

ServiceProcess::~ServiceProcess() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        // The child's exit closes its end of the pipe, which ends the drain loop; joining before
        // this would wait forever.
        waitpid(pid, &status, 0);
    }
    if (drain.joinable()) {
        drain.join();
    }
    if (log >= 0) {
        close(log);
    }
}

std::string ServiceProcess::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port);
}
