// A finished game that could not reach the online lists is not lost: Menu after a failed
// submission keeps it in the queue, and the next starts of the real executable send it to the
// project's own service until it is there, once, even when a start is killed right after the
// service stored it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e/SanitizerExit.h"
#include "e2e/ScriptedRunTest.h"
#include "e2e/WholeGameSteps.h"
#include "highscores/FakeHttpServer.h"
#include "highscores/HighScoreClient.h"
#include "highscores/HighScoreResponse.h"
#include "highscores/HighScoreTable.h"
#include "highscores/PendingScoreFile.h"
#include "highscores/ServiceProcess.h"
#include "screens/StateGameComplete.h"
#include "ui/IUIButton.h"
#include "ui/LoadingWindow.h"
#include "weapons/GameSession.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits (bounded) until condition holds; false when it never did.
bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Reads from a socket until the bytes hold a whole HTTP message (head and Content-Length body).
bool ReadMessage(int socket, std::string& message) {
    char buffer[4096];
    while (true) {
        const std::size_t head = message.find("\r\n\r\n");
        if (head != std::string::npos) {
            std::size_t length = 0;
            for (const char* name : {"\r\nContent-Length:", "\r\ncontent-length:"}) {
                const std::size_t at = message.find(name);
                if (at != std::string::npos && at < head) {
                    length = std::strtoul(message.c_str() + at + std::strlen(name), nullptr, 10);
                }
            }
            if (message.size() >= head + 4 + length) {
                return true;
            }
        }
        pollfd waiting{socket, POLLIN, 0};
        if (poll(&waiting, 1, 10000) <= 0) {
            return false;
        }
        const ssize_t n = read(socket, buffer, sizeof(buffer));
        if (n <= 0) {
            return false;
        }
        message.append(buffer, static_cast<std::size_t>(n));
    }
}

// Stands between the game and the service: hands the first request on to the service, takes its
// answer and never passes it back, as if the game had died the moment the service stored the
// score.
class AnswerHoldingProxy {
public:
    explicit AnswerHoldingProxy(int servicePort) {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(listener, 4) != 0 ||
            getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            return;
        }
        port = ntohs(address.sin_port);
        thread = std::thread([this, servicePort] { Serve(servicePort); });
    }
    ~AnswerHoldingProxy() {
        stopping = true;
        if (thread.joinable()) {
            thread.join();
        }
        for (const int socket : {listener, client, service}) {
            if (socket >= 0) {
                close(socket);
            }
        }
    }
    AnswerHoldingProxy(const AnswerHoldingProxy&) = delete;
    AnswerHoldingProxy& operator=(const AnswerHoldingProxy&) = delete;

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }
    // Whether the service has answered the request handed on (and so stored what it holds).
    bool AnswerHeld() const { return answered; }

private:
    void Serve(int servicePort) {
        while (!stopping && client < 0) {
            pollfd waiting{listener, POLLIN, 0};
            if (poll(&waiting, 1, 20) > 0) {
                client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            }
        }
        std::string request;
        if (client < 0 || !ReadMessage(client, request)) {
            return;
        }
        service = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(servicePort));
        std::string answer;
        if (connect(service, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            write(service, request.data(), request.size()) ==
                static_cast<ssize_t>(request.size()) &&
            ReadMessage(service, answer) && answer.rfind("HTTP/1.1 200", 0) == 0) {
            answered = true;
        }
    }

    int listener = -1;
    int client = -1;
    int service = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<bool> answered{false};
    std::thread thread;
};

// The real executable, windowed, started in folder with this process's environment.
class GameProcess {
public:
    explicit GameProcess(const fs::path& folder) : errorOutput(folder / "game-stderr.txt") {
        const std::string directory = folder.string();
        const std::string err = errorOutput.string();
        pid = fork();
        if (pid == 0) {
            const int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (chdir(directory.c_str()) != 0 || errFile < 0 || dup2(errFile, STDERR_FILENO) < 0) {
                _exit(127);
            }
            execl(CROW_GAME_EXE, CROW_GAME_EXE, "-windowed", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~GameProcess() {
        if (pid > 0 && !ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Running() {
        if (pid <= 0 || ended) {
            return false;
        }
        ended = waitpid(pid, &status, WNOHANG) == pid;
        return !ended;
    }
    // Ends the game with the signal and returns its wait status.
    int End(int signal) {
        if (Running()) {
            kill(pid, signal);
            waitpid(pid, &status, 0);
            ended = true;
        }
        return StatusWithoutTracerCrash(status, errorOutput);
    }

private:
    fs::path errorOutput;  // the game's standard error
    pid_t pid = -1;
    int status = 0;
    bool ended = false;
};

// The rows of the service's all-time list.
std::vector<HighScoreListRow> Listed(const std::string& baseUrl) {
    HighScoreClient client(baseUrl);
    const HighScoreTicket ticket = client.StartRequest(MakeListFields("alltime"));
    std::unique_ptr<HighScoreResult> result;
    EXPECT_TRUE(WaitUntil([&] { return (result = client.TakeResult(ticket)) != nullptr; }));
    std::vector<HighScoreListRow> rows;
    EXPECT_TRUE(result != nullptr && ReadHighScoreList(result->response, rows));
    return rows;
}

long TimesListed(const std::string& baseUrl, const std::string& name, std::int32_t score) {
    const std::vector<HighScoreListRow> rows = Listed(baseUrl);
    return std::count_if(rows.begin(), rows.end(), [&](const HighScoreListRow& row) {
        return row.name == name && row.score == score;
    });
}

class PendingScoresGame : public ScriptedRunTest {};

TEST_F(PendingScoresGame, AScoreTheServiceMissedIsSentAtTheNextStartAndStoredOnce) {
    // The service cannot be reached while the game ends.
    RefusingPort down;
    setenv("CROW_HIGHSCORE_URL", down.BaseUrl().c_str(), 1);
    ScriptedRun* game = StartRun();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(WaitForMenu(*game));
    ASSERT_NE(OpenShop(*game), nullptr);
    StateGameComplete* complete = PlayLastRound(*game);
    ASSERT_NE(complete, nullptr);
    TypeName(*game, *complete, u"Pending Ann");
    ASSERT_TRUE(ClickButton(*game, complete->GetSubmitButton()));
    ASSERT_TRUE(game->RunUntil(
        [&] { return complete->GetConnectionWindow()->GetOkButton()->IsVisible(); }, 15.0f));
    // Submit counted the whole bonus in: the final score.
    const std::int32_t score = GameSession::Get().score;
    const std::string id = complete->GetSubmissionId();
    ASSERT_TRUE(ClickButton(*game, complete->GetMenuButton()));
    ASSERT_TRUE(WaitForMenu(*game));

    const PendingScoreFile queue(game->PendingScoresPath());
    ASSERT_EQ(queue.Load().size(), 1u);
    EXPECT_EQ(queue.Load()[0].submissionId, id);
    EXPECT_EQ(queue.Load()[0].name, "Pending Ann");
    EXPECT_EQ(queue.Load()[0].score, score);
    std::vector<std::u16string> ranks, names, scores;
    ASSERT_TRUE(HighScoreTable::LoadForDisplay(ranks, names, scores));
    EXPECT_EQ(names, std::vector<std::u16string>{u"Pending Ann"});
    ASSERT_EQ(game->Finish(), 0);
    ASSERT_EQ(queue.Load().size(), 1u) << "the queue outlives the run";

    // The service is back. The next start sends the game; the service stores it, and the game is
    // killed before the answer reaches it: the game is still queued.
    const fs::path serviceDir = game->WorkDir() / "service";
    ServiceProcess service(CROW_SERVER_EXE, serviceDir.string());
    ASSERT_TRUE(service.Running()) << service.StartLog();
    const int servicePort = std::atoi(service.BaseUrl().c_str() + service.BaseUrl().rfind(':') + 1);
    {
        AnswerHoldingProxy proxy(servicePort);
        setenv("CROW_HIGHSCORE_URL", proxy.BaseUrl().c_str(), 1);
        GameProcess killed(game->WorkDir());
        ASSERT_TRUE(WaitUntil([&] { return proxy.AnswerHeld() || !killed.Running(); }));
        ASSERT_TRUE(proxy.AnswerHeld());
        killed.End(SIGKILL);
    }
    EXPECT_EQ(TimesListed(service.BaseUrl(), "Pending Ann", score), 1);
    ASSERT_EQ(queue.Load().size(), 1u);

    // The start after that sends it again, and the queue empties; the lists hold it once.
    setenv("CROW_HIGHSCORE_URL", service.BaseUrl().c_str(), 1);
    GameProcess next(game->WorkDir());
    ASSERT_TRUE(WaitUntil([&] { return !fs::exists(queue.Path()) || !next.Running(); }));
    EXPECT_FALSE(fs::exists(queue.Path()));
    const int status = next.End(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(TimesListed(service.BaseUrl(), "Pending Ann", score), 1);
    EXPECT_TRUE(game->ErrorLogLines().empty());
    unsetenv("CROW_HIGHSCORE_URL");
}

}  // namespace
