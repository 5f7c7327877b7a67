#pragma once

#include <httplib.h>

#include <chrono>
#include <memory>

#include "WaitingRoom.h"

namespace crow::server {

// An httplib server whose request threads only ever read requests that have arrived whole:
// a new connection, and a kept-alive one after each answer, waits in a WaitingRoom (one thread
// for all of them) until its next request is complete. A few slow clients can then no longer hold
// every request thread, and each client address may keep only so many connections open.
class ConnectionServer : public httplib::Server {
public:
    // `threads` request threads; the room's limits also bound silent and slow clients.
    ConnectionServer(int threads, WaitingRoom::Limits limits);
    ~ConnectionServer() override;
    ConnectionServer(const ConnectionServer&) = delete;
    ConnectionServer& operator=(const ConnectionServer&) = delete;

private:
    // The request threads, and the room that hands them connections; stopping it stops the room
    // first, so that nothing is handed to threads that have gone.
    class Workers;

    bool process_and_close_socket(socket_t sock) override;
    // Answers the connection's requests while they are whole, then parks it or closes it.
    void Serve(PendingConnection connection);

    WaitingRoom::Limits limits_;
    WaitingRoom room_;
};

}  // namespace crow::server
