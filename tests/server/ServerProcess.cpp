/*
 * Spawns the server program and follows it through its log file and its exit status. The
 * constructor starts it with its output redirected; WaitForPort then polls the log, while
 * WaitForExit, Stop and the destructor ask Ended first. The status is kept in status_ once
 * collected, because waitpid yields it only once.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace crow::server::test {

using namespace std::chrono_literals;

ServerProcess::ServerProcess(const std::vector<std::string>& arguments, const std::string& logPath,
                             const std::string& outputPath)
    : logPath_(logPath), outputPath_(outputPath) {
    std::vector<std::string> command = {CROW_HS_SERVER_BIN};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // argv points into the strings of command, so command must not change from here until the
    // spawn.
    std::vector<char*> argv;
    for (std::string& argument : command) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (!outputPath.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        // A failed spawn leaves pid_ at -1, which Ended reports as ended. That keeps Stop and the
        // destructor from calling kill with -1, which would signal every process the user may
        // reach.
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
}

ServerProcess::~ServerProcess() {
    if (!Ended()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool ServerProcess::Ended() {
    if (pid_ <= 0 || status_) {
        return true;
    }
    int status = 0;
    // With WNOHANG the result is 0 while the program runs, so only a match with pid_ means that
    // status was filled in.
    if (waitpid(pid_, &status, WNOHANG) != pid_) {
        return false;
    }
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

int ServerProcess::WaitForPort(std::chrono::milliseconds limit) {
    const std::string marker = "listening on 127.0.0.1:";
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // The status first, then the log: a line written just before the end is still seen.
        const bool ended = Ended();
        std::ifstream log(logPath_);
        for (std::string line; std::getline(log, line);) {
            const std::size_t at = line.find(marker);
            if (at != std::string::npos) {
                return std::atoi(line.c_str() + at + marker.size());
            }
        }
        if (ended) {
            return -1;
        }
        std::this_thread::sleep_for(20ms);
    }
    return -1;
}

std::optional<int> ServerProcess::WaitForExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!Ended() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    // Empty both when the time ran out and when the program could not be started.
    return status_;
}

int ServerProcess::Stop(int signal) {
    if (!Ended()) {
        kill(pid_, signal);
        int status = 0;
        // Waits without a time limit, so a program that does not end on the signal holds the
        // caller here.
        waitpid(pid_, &status, 0);
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return status_.value_or(-1);
}

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::string ServerProcess::Log() const {
    return ReadAll(logPath_);
}

std::string ServerProcess::Output() const {
    return outputPath_.empty() ? "" : ReadAll(outputPath_);
}

}  // namespace crow::server::test
