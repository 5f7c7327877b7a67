#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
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

// The outcome of one exchange, filled by the worker and read-only once queued.
struct HighScoreResult {
    static constexpr std::int32_t kNoData = 0;
    static constexpr std::int32_t kReceived = 1;
    static constexpr std::int32_t kFailed = -1;

    int code = 0;          // the HTTP library's transfer result (0 = success)
    std::string response;  // the body bytes received, in order
    // kReceived when a body arrived (whatever the HTTP status: an error page counts, and the
    // reader rejects it); kFailed when the transfer failed, ended without a body, or sent more
    // than kMaxResponseBytes.
    std::int32_t status = kNoData;
};

// Talks to the online high-score service: posts one multipart form at a time on a worker thread
// and queues each finished exchange for the main thread, which polls the queue every frame.
// All operations are for the main thread; the worker touches only its own request and result and,
// at its end, the queue (under the lock).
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

    // Starts posting fields to the service unless an exchange is still running, in which case
    // the fields are dropped. The outcome arrives in the queue.
    void StartRequest(std::vector<HighScoreField> fields);
    // Whether a worker is still running.
    bool Busy() const;

    // The queue of finished exchanges, oldest first. FrontResult is null when the queue is empty;
    // the pointer stays valid until PopResult removes that result.
    std::size_t ResultCount() const;
    const HighScoreResult* FrontResult() const;
    void PopResult();

    // The address every request is posted to: the base address followed by kPath.
    const std::string& TargetUrl() const { return targetUrl; }

private:
    // Runs one exchange on the worker thread and queues its result.
    void Work(std::unique_ptr<HighScoreRequest> request);
    static void Perform(const HighScoreRequest& request, HighScoreResult& result);

    std::string targetUrl;
    mutable std::mutex resultsLock;
    std::deque<std::unique_ptr<HighScoreResult>> results;
    std::thread worker;
    std::atomic<bool> running{false};
};

// The fields of a game submission, in sending order; the name is narrowed to its low bytes.
std::vector<HighScoreField> MakeSubmitFields(const std::u16string& name, std::int32_t score,
                                             std::int32_t randomNumber);
// The fields of a list fetch; list is "daily", "monthly" or "alltime".
std::vector<HighScoreField> MakeListFields(const std::string& list);
