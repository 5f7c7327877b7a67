#pragma once

#include <sys/types.h>

#include <string>
#include <thread>

// Runs the project's high-score service as a child process on a free loopback port with a fresh
// SQLite database in the given folder, for tests that talk to the real thing. The service's log
// (its standard error) is drained in the background and kept.
class ServiceProcess {
public:
    ServiceProcess(const std::string& executable, const std::string& folder);
    // Stops the service with SIGTERM and waits for it.
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // Whether the service reported its port within the start-up limit.
    bool Running() const { return port > 0; }
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;
    // What the service logged up to its start (or its failure to start).
    const std::string& StartLog() const { return startLog; }

private:
    pid_t pid = -1;
    int log = -1;
    int port = 0;
    std::string startLog;
    std::thread drain;
};
