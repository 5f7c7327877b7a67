/*
 * Feeds httplib from one connection's buffer and socket, and sends its answers. `consumed_` marks
 * how far into `received` the reader has come and never passes its end; `read` refills the buffer
 * only once it is used up. Socket reads and writes go through `WaitFor` first, which bounds the
 * wait. The stream holds a reference, so the connection must outlive it.
 */
#include "ConnectionStream.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace crow::server {

namespace {

using AddressOf = int (*)(int, sockaddr*, socklen_t*);

// `query` is getpeername or getsockname, which share a signature. The numeric flags avoid name
// lookups; on failure `ip` stays empty and `port` 0.
void NumericAddress(int socket, AddressOf query, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ip.clear();
    port = 0;
    if (query(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host, sizeof host, service,
                    sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        port = std::atoi(service);
    }
}

}  // namespace

ConnectionStream::ConnectionStream(PendingConnection& connection,
                                   std::chrono::milliseconds readTimeout,
                                   std::chrono::milliseconds writeTimeout)
    : connection_(connection), readTimeout_(readTimeout), writeTimeout_(writeTimeout) {}

ConnectionStream::~ConnectionStream() {
    connection_.received.erase(0, consumed_);
}

bool ConnectionStream::WaitFor(short events, std::chrono::milliseconds limit) const {
    pollfd ready{connection_.socket, events, 0};
    int result = 0;
    do {
        result = poll(&ready, 1, static_cast<int>(limit.count()));
    } while (result < 0 && errno == EINTR);
    // Errors and hang-ups count as ready too, so the recv or send that follows reports them.
    return result > 0;
}

bool ConnectionStream::is_readable() const {
    // Buffered bytes must count first: poll sees only what is still in the kernel.
    return consumed_ < connection_.received.size() || WaitFor(POLLIN, readTimeout_);
}

bool ConnectionStream::is_writable() const {
    return WaitFor(POLLOUT, writeTimeout_);
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    std::string& received = connection_.received;
    if (consumed_ == received.size()) {
        received.clear();
        consumed_ = 0;
        if (!WaitFor(POLLIN, readTimeout_)) {
            return -1;
        }
        char buffer[4096];
        const ssize_t n = recv(connection_.socket, buffer, sizeof buffer, 0);
        if (n <= 0) {
            // 0 means the peer has closed its side, -1 an error.
            return n;
        }
        received.append(buffer, static_cast<std::size_t>(n));
    }
    // With 10 bytes buffered, 4 of them consumed and `size` 20, this hands over 6 and does not
    // wait for more.
    const std::size_t count = std::min(size, received.size() - consumed_);
    std::memcpy(ptr, received.data() + consumed_, count);
    consumed_ += count;
    if (consumed_ == received.size()) {
        received.clear();
        consumed_ = 0;
    }
    return static_cast<ssize_t>(count);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    if (!WaitFor(POLLOUT, writeTimeout_)) {
        return -1;
    }
    // May send fewer than `size` bytes, and the caller gets that count. MSG_NOSIGNAL turns a
    // closed peer into an error return instead of a SIGPIPE that would end the process.
    return send(connection_.socket, ptr, size, MSG_NOSIGNAL);
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    NumericAddress(connection_.socket, getpeername, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    NumericAddress(connection_.socket, getsockname, ip, port);
}

socket_t ConnectionStream::socket() const {
    return connection_.socket;
}

}  // namespace crow::server
