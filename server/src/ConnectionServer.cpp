#include "ConnectionServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ConnectionStream.h"
#include "RequestFraming.h"

namespace crow::server {

namespace {

// A client that keeps its connection busy (a benchmark, a proxy) sends its next request within
// moments of the answer, and a new connection's first request follows the connect as closely.
// Waiting this long for it on the request thread saves the way through the waiting room; a
// client that is slower than that waits there instead.
constexpr int kLingerMs = 1;

bool ReadableSoon(int socket) {
    pollfd ready{socket, POLLIN, 0};
    return poll(&ready, 1, kLingerMs) > 0;
}

}  // namespace

class ConnectionServer::Workers : public httplib::TaskQueue {
public:
    Workers(ConnectionServer& server, int threads)
        : server_(server), pool_(static_cast<std::size_t>(threads)) {
        server_.room_.Start([this](PendingConnection connection) {
            pool_.enqueue([this, connection]() mutable { server_.Serve(std::move(connection)); });
        });
    }

    void enqueue(std::function<void()> task) override { pool_.enqueue(std::move(task)); }

    void shutdown() override {
        server_.room_.Stop();
        pool_.shutdown();
    }

private:
    ConnectionServer& server_;
    httplib::ThreadPool pool_;
};

ConnectionServer::ConnectionServer(int threads, WaitingRoom::Limits limits)
    : limits_(limits), room_(limits) {
    new_task_queue = [this, threads] { return new Workers(*this, threads); };
}

ConnectionServer::~ConnectionServer() = default;

bool ConnectionServer::process_and_close_socket(socket_t sock) {
    PendingConnection connection;
    connection.socket = sock;
    connection.requestsLeft = keep_alive_max_count_;
    int port = 0;
    ConnectionStream(connection, limits_.readTimeout, limits_.writeTimeout)
        .get_remote_ip_and_port(connection.address, port);
    if (!room_.Admit(connection.address)) {
        shutdown(sock, SHUT_RDWR);
        close(sock);
        return false;
    }
    Serve(std::move(connection));
    return true;
}

void ConnectionServer::Serve(PendingConnection connection) {
    while (true) {
        bool open = WaitingRoom::ReceiveAvailable(connection);
        if (open && !RequestFraming::IsComplete(connection.received, limits_.maxBody) &&
            ReadableSoon(connection.socket)) {
            open = WaitingRoom::ReceiveAvailable(connection);
        }
        if (!RequestFraming::IsComplete(connection.received, limits_.maxBody)) {
            if (open && svr_sock_ != INVALID_SOCKET) {
                room_.Park(std::move(connection));
            } else {
                room_.Close(connection);
            }
            return;
        }
        const bool last = connection.requestsLeft <= 1 || svr_sock_ == INVALID_SOCKET;
        bool closed = false;
        bool ok = false;
        {
            ConnectionStream stream(connection, limits_.readTimeout, limits_.writeTimeout);
            ok = process_request(stream, last, closed, nullptr);
        }
        --connection.requestsLeft;
        if (!ok || closed || last) {
            room_.Close(connection);
            return;
        }
    }
}

}  // namespace crow::server
