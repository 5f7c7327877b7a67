#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One text field of a form post; both strings are sent as bytes.
struct HighScoreField {
    std::string name;
    std::string value;
};

// One exchange to perform: the full target address and the form fields in sending order.
struct HighScoreRequest {
    std::string url;
    std::vector<HighScoreField> fields;
};

// Names one started exchange, so that only the one who started it takes its result.
using HighScoreTicket = std::uint64_t;
// No exchange: the request was turned away, or none is running.
inline constexpr HighScoreTicket kNoHighScoreTicket = 0;

// The outcome of one exchange, filled by the worker and read-only once queued.
struct HighScoreResult {
    static constexpr std::int32_t kNoData = 0;
    static constexpr std::int32_t kReceived = 1;
    static constexpr std::int32_t kFailed = -1;

    HighScoreTicket ticket = kNoHighScoreTicket;  // the exchange this is the outcome of
    int code = 0;          // the HTTP library's transfer result (0 = success)
    std::string response;  // the body bytes received, in order
    // kReceived when a body arrived (whatever the HTTP status: an error page counts, and the
    // reader rejects it); kFailed when the transfer failed, ended without a body, or sent more
    // than kMaxResponseBytes.
    std::int32_t status = kNoData;
    // The HTTP status of the last response received (0 when none came).
    long httpStatus = 0;
};

// Talks to the online high-score service: posts one multipart form at a time on a worker thread
// and keeps each finished exchange for the main thread until the one who started it takes it.
// Several screens share the client, one after the other: each polls every frame for the ticket of
// its own request, so an answer never reaches a screen that did not ask for it. All operations
// are for the main thread; the worker touches only its own request and result and, at its end,
// the finished results (under the lock).
class HighScoreClient {
public:
    static constexpr const char* kPath = "/highscore/gloamfieldmoor/ehs1.0.php";
    static constexpr const char* kDefaultBaseUrl = "http://127.0.0.1:8642";
    // Environment variable that overrides the service's base address.
    static constexpr const char* kBaseUrlVariable = "CROW_HIGHSCORE_URL";
    static constexpr long kTimeLimitMilliseconds = 6000;
    static constexpr std::size_t kMaxResponseBytes = 64 * 1024;
    // Redirects followed per exchange; a longer chain (or a loop) fails the exchange.
    static constexpr std::size_t kMaxRedirects = 5;

    // The game's client, created on first use with the base address from the environment.
    static HighScoreClient& Get();
    // CROW_HIGHSCORE_URL when set and not empty, otherwise kDefaultBaseUrl.
    static std::string BaseUrlFromEnvironment();

    // A client for the service at baseUrl (scheme, host and port; a trailing '/' is ignored).
    explicit HighScoreClient(const std::string& baseUrl);
    // Waits for a running worker, drops waiting results and, after the last client, shuts the
    // HTTP library down.
    ~HighScoreClient();
    HighScoreClient(const HighScoreClient&) = delete;
    HighScoreClient& operator=(const HighScoreClient&) = delete;

    // Starts posting fields to the service and returns the exchange's ticket, unless an exchange
    // is still running: then the fields are dropped and the ticket is kNoHighScoreTicket.
    HighScoreTicket StartRequest(std::vector<HighScoreField> fields);
    // Whether a worker is still running.
    bool Busy() const;

    // The outcome of that exchange once it has finished, handed over once; null while it runs
    // and for any other ticket.
    std::unique_ptr<HighScoreResult> TakeResult(HighScoreTicket ticket);
    // Nobody waits for that exchange any more (its screen is gone): its outcome is dropped, now
    // or when it arrives.
    void Abandon(HighScoreTicket ticket);
    // How many finished outcomes wait to be taken.
    std::size_t ResultCount() const;

    // The address every request is posted to: the base address followed by kPath.
    const std::string& TargetUrl() const { return targetUrl; }

private:
    // Runs one exchange on the worker thread and keeps its result, unless it was abandoned.
    void Work(std::unique_ptr<HighScoreRequest> request, HighScoreTicket ticket);
    static void Perform(const HighScoreRequest& request, HighScoreResult& result);
    // Removes that exchange's finished result from the waiting ones; the caller holds the lock.
    std::unique_ptr<HighScoreResult> RemoveResult(HighScoreTicket ticket);

    std::string targetUrl;
    HighScoreTicket lastTicket = kNoHighScoreTicket;  // main thread only
    mutable std::mutex resultsLock;
    // Under resultsLock: the finished outcomes not yet taken, and the running exchange's ticket
    // with whether its outcome is to be dropped.
    std::vector<std::unique_ptr<HighScoreResult>> results;
    HighScoreTicket runningTicket = kNoHighScoreTicket;
    bool runningAbandoned = false;
    std::thread worker;
    std::atomic<bool> running{false};
};

// The fields of a game submission, in sending order; the name is sent as these bytes. The
// submission id names the finished game, so that the service stores it once however often it
// is sent; empty: no "submissionid" field (as older games send).
std::vector<HighScoreField> MakeSubmitFields(const std::string& name, std::int32_t score,
                                             std::int32_t randomNumber,
                                             const std::string& submissionId = {});
// The same with a typed name, narrowed to its low bytes.
std::vector<HighScoreField> MakeSubmitFields(const std::u16string& name, std::int32_t score,
                                             std::int32_t randomNumber,
                                             const std::string& submissionId = {});
// A new submission id: 128 bits from the system's random source as 32 lowercase hex digits.
std::string NewSubmissionId();
// The fields of a list fetch; list is "daily", "monthly" or "alltime".
std::vector<HighScoreField> MakeListFields(const std::string& list);
