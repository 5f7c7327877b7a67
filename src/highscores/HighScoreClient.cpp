#include "highscores/HighScoreClient.h"

#include <curl/curl.h>

#include <cstdlib>
#include <random>
#include <utility>

#include "app/WideString.h"

namespace {

// libcurl's global state is set up before the first client exists and torn down after the last
// one (and so its last worker) is gone; tests make clients of their own beside the game's one.
std::mutex libraryLock;
int libraryUsers = 0;

void AcquireLibrary() {
    std::lock_guard<std::mutex> guard(libraryLock);
    if (libraryUsers++ == 0) {
        curl_global_init(CURL_GLOBAL_ALL);
    }
}

void ReleaseLibrary() {
    std::lock_guard<std::mutex> guard(libraryLock);
    if (--libraryUsers == 0) {
        curl_global_cleanup();
    }
}

struct BodySink {
    HighScoreResult* result;
};

// Appends one chunk of body; refusing a chunk (returning less than its size) aborts the transfer,
// which is how an answer larger than the cap fails instead of growing without bound.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const std::size_t bytes = size * count;
    if (bytes > HighScoreClient::kMaxResponseBytes - sink->result->response.size()) {
        return 0;
    }
    sink->result->response.append(data, bytes);
    if (bytes > 0) {
        sink->result->status = HighScoreResult::kReceived;
    }
    return bytes;
}

}  // namespace

HighScoreClient& HighScoreClient::Get() {
    static HighScoreClient client(BaseUrlFromEnvironment());
    return client;
}

std::string HighScoreClient::BaseUrlFromEnvironment() {
    const char* value = std::getenv(kBaseUrlVariable);
    if (value == nullptr || *value == '\0') {
        return kDefaultBaseUrl;
    }
    return value;
}

HighScoreClient::HighScoreClient(const std::string& baseUrl) {
    std::string base = baseUrl;
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    targetUrl = base + kPath;
    AcquireLibrary();
}

HighScoreClient::~HighScoreClient() {
    if (worker.joinable()) {
        worker.join();
    }
    results.clear();
    ReleaseLibrary();
}

HighScoreTicket HighScoreClient::StartRequest(std::vector<HighScoreField> fields) {
    if (running.load(std::memory_order_acquire)) {
        return kNoHighScoreTicket;
    }
    // The previous worker has finished its work; joining only collects the ended thread.
    if (worker.joinable()) {
        worker.join();
    }
    auto request = std::make_unique<HighScoreRequest>();
    request->url = targetUrl;
    request->fields = std::move(fields);
    const HighScoreTicket ticket = ++lastTicket;
    {
        std::lock_guard<std::mutex> guard(resultsLock);
        runningTicket = ticket;
        runningAbandoned = false;
    }
    running.store(true, std::memory_order_release);
    worker = std::thread(&HighScoreClient::Work, this, std::move(request), ticket);
    return ticket;
}

bool HighScoreClient::Busy() const {
    return running.load(std::memory_order_acquire);
}

std::unique_ptr<HighScoreResult> HighScoreClient::TakeResult(HighScoreTicket ticket) {
    std::lock_guard<std::mutex> guard(resultsLock);
    return RemoveResult(ticket);
}

void HighScoreClient::Abandon(HighScoreTicket ticket) {
    // Declared before the guard so that a dropped result is destroyed after the lock is released.
    std::unique_ptr<HighScoreResult> dropped;
    std::lock_guard<std::mutex> guard(resultsLock);
    if (ticket != kNoHighScoreTicket && ticket == runningTicket) {
        runningAbandoned = true;
        return;
    }
    dropped = RemoveResult(ticket);
}

std::unique_ptr<HighScoreResult> HighScoreClient::RemoveResult(HighScoreTicket ticket) {
    for (auto it = results.begin(); it != results.end(); ++it) {
        if ((*it)->ticket == ticket) {
            std::unique_ptr<HighScoreResult> result = std::move(*it);
            results.erase(it);
            return result;
        }
    }
    return nullptr;
}

std::size_t HighScoreClient::ResultCount() const {
    std::lock_guard<std::mutex> guard(resultsLock);
    return results.size();
}

void HighScoreClient::Work(std::unique_ptr<HighScoreRequest> request, HighScoreTicket ticket) {
    auto result = std::make_unique<HighScoreResult>();
    result->ticket = ticket;
    Perform(*request, *result);
    request.reset();
    {
        std::lock_guard<std::mutex> guard(resultsLock);
        if (!runningAbandoned) {
            results.push_back(std::move(result));
        }
        runningTicket = kNoHighScoreTicket;
        runningAbandoned = false;
    }
    // An abandoned result is destroyed here, outside the lock.
    result.reset();
    running.store(false, std::memory_order_release);
}

void HighScoreClient::Perform(const HighScoreRequest& request, HighScoreResult& result) {
    CURL* handle = curl_easy_init();
    if (handle == nullptr) {
        result.code = CURLE_FAILED_INIT;
        result.status = HighScoreResult::kFailed;
        return;
    }
    curl_mime* form = curl_mime_init(handle);
    CURLcode code = form != nullptr ? CURLE_OK : CURLE_OUT_OF_MEMORY;
    for (const HighScoreField& field : request.fields) {
        if (code != CURLE_OK) {
            break;
        }
        curl_mimepart* part = curl_mime_addpart(form);
        if (part == nullptr) {
            code = CURLE_OUT_OF_MEMORY;
            break;
        }
        code = curl_mime_name(part, field.name.c_str());
        if (code == CURLE_OK) {
            // With an explicit size, values may hold any byte (a narrowed name can contain 0).
            code = curl_mime_data(part, field.value.data(), field.value.size());
        }
    }

    BodySink sink{&result};
    if (code == CURLE_OK) {
        curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(handle, CURLOPT_MIMEPOST, form);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &AppendBody);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(handle, CURLOPT_HEADER, 0L);
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        // Without a limit, a redirect that points back at itself is followed until the time
        // limit, thousands of requests later.
        curl_easy_setopt(handle, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
        // A redirect must not lead the client to files or other schemes.
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, kTimeLimitMilliseconds);
        // On a worker thread the time limit must not be implemented with signals.
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        code = curl_easy_perform(handle);
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.httpStatus);
    }
    result.code = static_cast<int>(code);
    // A finished transfer without a body is a failure too: nothing will ever arrive for it.
    if (code != CURLE_OK || result.response.empty()) {
        result.status = HighScoreResult::kFailed;
    }
    curl_mime_free(form);
    curl_easy_cleanup(handle);
}

std::vector<HighScoreField> MakeSubmitFields(const std::string& name, std::int32_t score,
                                             std::int32_t randomNumber,
                                             const std::string& submissionId) {
    std::vector<HighScoreField> fields = {{"version", "1.0"},
                                          {"action", "submit"},
                                          {"name", name},
                                          {"score", std::to_string(score)},
                                          {"randomfield", std::to_string(randomNumber)}};
    if (!submissionId.empty()) {
        fields.push_back({"submissionid", submissionId});
    }
    return fields;
}

std::vector<HighScoreField> MakeSubmitFields(const std::u16string& name, std::int32_t score,
                                             std::int32_t randomNumber,
                                             const std::string& submissionId) {
    return MakeSubmitFields(Narrow(name), score, randomNumber, submissionId);
}

std::string NewSubmissionId() {
    // The game's own generator is seeded with the clock and has 15-bit results: two games set up
    // in the same second would share an id. The system's source does not repeat.
    std::random_device source;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = source();
        for (int digit = 0; digit < 8; ++digit) {
            id.push_back(kDigits[bits & 0xF]);
            bits >>= 4;
        }
    }
    return id;
}

std::vector<HighScoreField> MakeListFields(const std::string& list) {
    return {{"version", "1.0"}, {"action", list}};
}
