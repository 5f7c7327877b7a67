#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A tiny HTTP server on a free loopback port for client tests. It serves one connection at a
// time: it reads a whole request (head and Content-Length body), then, after an optional delay,
// sends a fixed raw reply and closes; a silent server reads the request and never answers.
class FakeHttpServer {
public:
    // Answers every request with reply (the raw bytes: status line, headers, body).
    explicit FakeHttpServer(std::string reply, std::chrono::milliseconds delay = {});
    // Reads requests and keeps the connection open without answering until stopped.
    static constexpr struct SilentTag {
    } kSilent{};
    explicit FakeHttpServer(SilentTag);
    // Answers every request with reply, but only once Release has been called.
    static constexpr struct HeldTag {
    } kHeld{};
    FakeHttpServer(std::string reply, HeldTag);
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    // Lets a held server send its replies (the one waiting and every later one).
    void Release();

    std::uint16_t Port() const { return port; }
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;
    // The raw requests received so far, and how many replies the server has begun to send. A
    // reply is counted before its first byte goes out, so a client that holds a reply can rely on
    // it being counted.
    std::vector<std::string> Requests() const;
    int RepliesBegun() const;

    // A complete reply with the given status code, body and extra header lines.
    static std::string Reply(int status, const std::string& body,
                             const std::string& extraHeaders = "");

private:
    void Start();
    void Serve();
    void Handle(int connection);
    bool ReadRequest(int connection, std::string& request);
    // Sleeps up to duration, and on while the replies are held; false when the server is
    // stopping.
    bool Wait(std::chrono::milliseconds duration);

    std::string reply;
    std::chrono::milliseconds delay{};
    bool silent = false;
    int listener = -1;
    std::uint16_t port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<bool> held{false};
    mutable std::mutex lock;
    std::vector<std::string> requests;
    int repliesBegun = 0;
    std::thread thread;
};

// A loopback port with a bound socket that does not listen: connecting to it is refused.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::string BaseUrl() const;

private:
    int socket = -1;
    std::uint16_t port = 0;
};
