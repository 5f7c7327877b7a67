/*
 * One thread polls the parked sockets together with a pipe. Park() queues a connection in
 * `arrived_` under the lock and writes to the pipe, which ends the poll so that the loop takes the
 * newcomer into its own list. From there a connection leaves through `ready_` once its request is
 * whole, or through Close() on hang-up, timeout or stop. Admit() and Close() keep the count per
 * address, also while a connection is away from the room.
 */
#include "WaitingRoom.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "RequestFraming.h"

namespace crow::server {

WaitingRoom::WaitingRoom(Limits limits) : limits_(limits) {
    int pipeEnds[2] = {-1, -1};
    if (pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) == 0) {
        wakeRead_ = pipeEnds[0];
        wakeWrite_ = pipeEnds[1];
    }
}

WaitingRoom::~WaitingRoom() {
    Stop();
    close(wakeRead_);
    close(wakeWrite_);
}

void WaitingRoom::Start(Ready ready) {
    // Set before the thread exists, so the loop can read it without the lock.
    ready_ = std::move(ready);
    thread_ = std::thread([this] { Loop(); });
}

void WaitingRoom::Stop() {
    {
        std::lock_guard lock(lock_);
        stopped_ = true;
    }
    Wake();
    if (thread_.joinable()) {
        thread_.join();
    }
    // The loop closes what it had already taken over; connections parked but not yet picked up are
    // left to close here, outside the lock because Close() takes it.
    std::vector<Waiting> left;
    {
        std::lock_guard lock(lock_);
        left.swap(arrived_);
    }
    for (Waiting& waiting : left) {
        Close(waiting.connection);
    }
}

bool WaitingRoom::Admit(const std::string& address) {
    std::lock_guard lock(lock_);
    int& count = perAddress_[address];
    if (limits_.connectionsPerAddress > 0 && count >= limits_.connectionsPerAddress) {
        if (count == 0) {
            perAddress_.erase(address);
        }
        return false;
    }
    ++count;
    return true;
}

void WaitingRoom::Park(PendingConnection connection) {
    {
        std::lock_guard lock(lock_);
        if (!stopped_) {
            // Worked out before the move, because it depends on whether `received` is empty.
            const auto deadline = Deadline(connection);
            arrived_.push_back(Waiting{std::move(connection), deadline});
            // Moving the struct only copies the int, so -1 marks the socket as handed over and
            // selects Wake() below instead of Close().
            connection.socket = -1;
        }
    }
    if (connection.socket < 0) {
        Wake();
    } else {
        Close(connection);
    }
}

bool WaitingRoom::ReceiveAvailable(PendingConnection& connection) {
    char buffer[4096];
    // Checked before each read, so the buffer can pass the cap by up to 4095 bytes; the rest stays
    // in the socket.
    while (connection.received.size() <
           RequestFraming::kMaxHeaderBytes + RequestFraming::kMaxBufferedBody) {
        const ssize_t n = recv(connection.socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            connection.received.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
    }
    return true;
}

void WaitingRoom::Close(PendingConnection& connection) {
    if (connection.socket < 0) {
        return;
    }
    shutdown(connection.socket, SHUT_RDWR);
    close(connection.socket);
    connection.socket = -1;
    std::lock_guard lock(lock_);
    const auto it = perAddress_.find(connection.address);
    // With two connections counted, the first close leaves 1 and the second erases the entry, so
    // addresses without connections take no memory.
    if (it != perAddress_.end() && --it->second <= 0) {
        perAddress_.erase(it);
    }
}

void WaitingRoom::Wake() {
    const char byte = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t written = write(wakeWrite_, &byte, 1);
}

std::chrono::steady_clock::time_point WaitingRoom::Deadline(
    const PendingConnection& connection) const {
    return std::chrono::steady_clock::now() +
           (connection.received.empty() ? limits_.idleTimeout : limits_.readTimeout);
}

void WaitingRoom::Loop() {
    std::vector<Waiting> waiting;
    std::vector<pollfd> watched;
    while (true) {
        {
            std::lock_guard lock(lock_);
            if (stopped_) {
                break;
            }
            for (Waiting& arrived : arrived_) {
                waiting.push_back(std::move(arrived));
            }
            arrived_.clear();
        }
        auto now = std::chrono::steady_clock::now();
        auto next = now + std::chrono::hours(1);
        for (Waiting& w : waiting) {
            next = std::min(next, w.deadline);
        }
        watched.assign(1, pollfd{wakeRead_, POLLIN, 0});
        for (const Waiting& w : waiting) {
            watched.push_back(pollfd{w.connection.socket, POLLIN, 0});
        }
        // Rounded up, so that 0.4 ms left waits 1 ms rather than spinning on 0; a deadline already
        // past is clamped to 0, since poll takes a negative timeout as endless.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
        poll(watched.data(), watched.size(), static_cast<int>(std::max<long long>(wait, 0)));
        if (watched[0].revents != 0) {
            char drain[64];
            while (read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        now = std::chrono::steady_clock::now();
        std::vector<Waiting> still;
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            Waiting& w = waiting[i];
            // Entry 0 is the pipe, so connection i is at i + 1.
            if (watched[i + 1].revents != 0) {
                const std::size_t before = w.connection.received.size();
                const bool open = ReceiveAvailable(w.connection);
                // Tested before `open`, so a client that sends a whole request and then shuts its
                // sending side is still served.
                if (RequestFraming::IsComplete(w.connection.received, limits_.maxBody)) {
                    ready_(std::move(w.connection));
                    continue;
                }
                if (!open) {
                    Close(w.connection);
                    continue;
                }
                // Only new bytes extend the deadline.
                if (w.connection.received.size() > before) {
                    w.deadline = Deadline(w.connection);
                }
            }
            if (now >= w.deadline) {
                Close(w.connection);
                continue;
            }
            still.push_back(std::move(w));
        }
        waiting.swap(still);
    }
    for (Waiting& w : waiting) {
        Close(w.connection);
    }
}

}  // namespace crow::server
