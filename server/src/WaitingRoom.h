#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace crow::server {

// An open client connection between requests: its socket, the bytes received that no request
// has read yet, and how many more requests it may carry.
struct PendingConnection {
    int socket = -1;
    std::string address;
    std::string received;
    std::size_t requestsLeft = 1;
};

// Holds the connections that are between requests or still sending one, on one thread that
// waits on all of them at once, so that a request thread is only taken by a connection whose
// request has arrived whole. Slow or silent clients therefore cost a socket here, not a thread.
// A connection that makes no progress within the time limits is closed, and each client address
// may hold only so many connections at once.
class WaitingRoom {
public:
    struct Limits {
        std::chrono::milliseconds readTimeout{5000};   // a request begun, no byte for this long
        std::chrono::milliseconds idleTimeout{5000};   // no request begun for this long
        std::chrono::milliseconds writeTimeout{5000};  // for the answers, on a request thread
        std::size_t maxBody = 8192;
        int connectionsPerAddress = 0;  // 0 for no limit
    };
    // Takes a connection whose next request has arrived whole.
    using Ready = std::function<void(PendingConnection)>;

    explicit WaitingRoom(Limits limits);
    ~WaitingRoom();
    WaitingRoom(const WaitingRoom&) = delete;
    WaitingRoom& operator=(const WaitingRoom&) = delete;

    // Starts waiting; connections whose request is whole go to `ready`, on this room's thread.
    void Start(Ready ready);

    // Closes every held connection and stops; later Park() calls close theirs at once.
    void Stop();

    // Counts a new connection from `address`; false (and nothing counted) when the address
    // already holds its limit.
    bool Admit(const std::string& address);

    // Hands the connection over to be served as soon as its next request is whole; closes it
    // when the room has stopped.
    void Park(PendingConnection connection);

    // Reads what the connection's socket holds without waiting (up to a whole request's worth);
    // false once the client has closed its side or the connection failed.
    static bool ReceiveAvailable(PendingConnection& connection);

    // Closes the connection and stops counting it for its address.
    void Close(PendingConnection& connection);

private:
    struct Waiting {
        PendingConnection connection;
        std::chrono::steady_clock::time_point deadline;
    };

    void Loop();
    void Wake();
    std::chrono::steady_clock::time_point Deadline(const PendingConnection& connection) const;

    const Limits limits_;
    Ready ready_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::mutex lock_;
    bool stopped_ = false;
    std::vector<Waiting> arrived_;           // parked since the thread last looked; under lock_
    std::map<std::string, int> perAddress_;  // under lock_
    std::thread thread_;
};

}  // namespace crow::server
