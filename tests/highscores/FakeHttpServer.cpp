/*
 * Answers HTTP requests on loopback from one background thread, so that client tests run over real
 * sockets. Serve polls for a connection and hands it to Handle, which reads and records one
 * request and then stays mute, or waits and sends the stored bytes. Waiting is cut into slices of
 * at most 20 ms, so the atomic stopping flag is soon noticed and the destructor can join. The
 * recorded requests and the reply count are shared with the test thread under one mutex; reply,
 * delay and silent need no lock, being set before Start launches the thread.
 */
#include "highscores/FakeHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// Binds a TCP socket to 127.0.0.1 on a free port; returns the socket and stores the port.
int BindLoopback(std::uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the kernel pick a free port, so test runs side by side do not collide. The
    // choice is known only after bind, which is why getsockname reads it back.
    address.sin_port = 0;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        std::abort();
    }
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// Resumes from sent, since send may take only part of the bytes. Gives up quietly on an error such
// as a client that has hung up; MSG_NOSIGNAL keeps that from raising SIGPIPE, which would end the
// test process.
void SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

// The leading line break ties the match to the start of a header line. Without the header the
// result is 0, and the request counts as complete once its head is in.
std::size_t ContentLength(const std::string& head) {
    for (const char* name : {"\r\nContent-Length:", "\r\ncontent-length:"}) {
        const std::size_t at = head.find(name);
        if (at != std::string::npos) {
            return std::strtoul(head.c_str() + at + std::strlen(name), nullptr, 10);
        }
    }
    return 0;
}

}  // namespace

FakeHttpServer::FakeHttpServer(std::string reply, std::chrono::milliseconds delay)
    : reply(std::move(reply)), delay(delay) {
    Start();
}

FakeHttpServer::FakeHttpServer(SilentTag) : silent(true) {
    Start();
}

FakeHttpServer::FakeHttpServer(std::string reply, HeldTag) : reply(std::move(reply)), held(true) {
    Start();
}

void FakeHttpServer::Release() {
    held = false;
}

// Listening starts before the thread does, so a client may connect as soon as the constructor
// returns; the connection queues until Serve accepts it.
void FakeHttpServer::Start() {
    listener = BindLoopback(port);
    if (::listen(listener, 8) != 0) {
        std::abort();
    }
    thread = std::thread(&FakeHttpServer::Serve, this);
}

// The flag must be set before the join, or Serve would never return, and the listener is closed
// only after it because Serve still polls it.
FakeHttpServer::~FakeHttpServer() {
    stopping = true;
    thread.join();
    ::close(listener);
}

std::string FakeHttpServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port);
}

std::vector<std::string> FakeHttpServer::Requests() const {
    std::lock_guard<std::mutex> guard(lock);
    return requests;
}

int FakeHttpServer::RepliesBegun() const {
    std::lock_guard<std::mutex> guard(lock);
    return repliesBegun;
}

// Each extra header line must bring its own line break, since the blank line that ends the head
// follows directly.
std::string FakeHttpServer::Reply(int status, const std::string& body,
                                  const std::string& extraHeaders) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Fake\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
           extraHeaders + "\r\n" + body;
}

bool FakeHttpServer::Wait(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    while (!stopping) {
        if (std::chrono::steady_clock::now() >= end && !held) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void FakeHttpServer::Serve() {
    while (!stopping) {
        pollfd waiting{listener, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0) {
            continue;
        }
        const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            Handle(connection);
            ::close(connection);
        }
    }
}

bool FakeHttpServer::ReadRequest(int connection, std::string& request) {
    std::size_t headEnd = std::string::npos;
    bool continued = false;
    while (!stopping) {
        if (headEnd == std::string::npos) {
            headEnd = request.find("\r\n\r\n");
        }
        if (headEnd != std::string::npos) {
            const std::string head = request.substr(0, headEnd);
            // The client may hold its body back until it gets this go-ahead. The flag limits it to
            // one, as the loop comes past here again after each chunk.
            if (!continued && head.find("100-continue") != std::string::npos) {
                continued = true;
                SendAll(connection, "HTTP/1.1 100 Continue\r\n\r\n");
            }
            // The 4 is the blank line after the head: a head of 100 bytes with a 20-byte body is
            // complete at 124.
            if (request.size() >= headEnd + 4 + ContentLength(head + "\r\n")) {
                return true;
            }
        }
        pollfd waiting{connection, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t n = ::recv(connection, buffer, sizeof(buffer), 0);
        if (n <= 0) {
            return false;
        }
        request.append(buffer, static_cast<std::size_t>(n));
    }
    return false;
}

void FakeHttpServer::Handle(int connection) {
    std::string request;
    if (!ReadRequest(connection, request)) {
        return;
    }
    {
        // Recorded before any delay or silence, so a test can see that a request has arrived while
        // its reply is still pending.
        std::lock_guard<std::mutex> guard(lock);
        requests.push_back(request);
    }
    if (silent) {
        // Hold the connection open until the client gives up or the server stops.
        char byte;
        while (!stopping) {
            pollfd waiting{connection, POLLIN, 0};
            if (::poll(&waiting, 1, 20) > 0 && ::recv(connection, &byte, 1, 0) <= 0) {
                return;
            }
        }
        return;
    }
    if (!Wait(delay)) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        ++repliesBegun;
    }
    SendAll(connection, reply);
}

RefusingPort::RefusingPort() : socket(BindLoopback(port)) {}

RefusingPort::~RefusingPort() {
    ::close(socket);
}

std::string RefusingPort::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port);
}
