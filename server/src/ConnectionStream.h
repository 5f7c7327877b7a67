#pragma once

#include <httplib.h>

#include <chrono>

#include "WaitingRoom.h"

namespace crow::server {

// The HTTP reader's view of one connection: reads first take the bytes the connection has
// received already, then wait on the socket within the read time limit; writes wait within the
// write time limit. Bytes read past the current request stay with the connection for the next.
class ConnectionStream : public httplib::Stream {
public:
    ConnectionStream(PendingConnection& connection, std::chrono::milliseconds readTimeout,
                     std::chrono::milliseconds writeTimeout);
    // Leaves the connection with only the bytes not read yet.
    ~ConnectionStream() override;
    ConnectionStream(const ConnectionStream&) = delete;
    ConnectionStream& operator=(const ConnectionStream&) = delete;

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override;

private:
    bool WaitFor(short events, std::chrono::milliseconds limit) const;

    PendingConnection& connection_;
    std::chrono::milliseconds readTimeout_;
    std::chrono::milliseconds writeTimeout_;
    std::size_t consumed_ = 0;  // bytes of connection_.received already read
};

}  // namespace crow::server
