// crow-highscore-server: the online high-score service of Crow of Tarnvik.
#include <pthread.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "AdminCommand.h"
#include "HighScoreServer.h"
#include "HighScoreService.h"
#include "RequestLog.h"
#include "ServerSettings.h"
#include "ServiceProbe.h"
#include "StoreFactory.h"

using namespace crow::server;

int main(int argc, char** argv) {
    // SIGINT and SIGTERM are taken by one thread (below) that stops the server cleanly; blocking
    // them here, before any thread exists, keeps them away from the request threads. A client
    // that hangs up mid-answer must not end the process.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A job that a script starts in the background inherits SIGINT ignored, and an ignored signal
    // may be discarded even while blocked; with the default action it stays pending for the
    // waiting thread, so Ctrl-C stops the service however it was started.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGPIPE, SIG_IGN);

    const auto environment = [](const char* name) { return std::getenv(name); };
    if (argc > 1 && std::strcmp(argv[1], "admin") == 0) {
        RequestLog log(stderr);
        SystemClock clock;
        return AdminCommand::Run(std::vector<std::string>(argv + 2, argv + argc), environment,
                                 clock, stdout, stderr, log);
    }

    ServerSettings settings;
    std::string error;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!ServerSettings::Parse(arguments, environment, settings, error)) {
        std::fprintf(stderr, "crow-highscore-server: %s\n\n%s", error.c_str(),
                     ServerSettings::Usage().c_str());
        return 2;
    }
    if (settings.help) {
        std::fputs(ServerSettings::Usage().c_str(), stdout);
        return 0;
    }
    if (settings.probe) {
        return ServiceProbe::Answers(settings.address, settings.port, settings.probeWait) ? 0 : 1;
    }

    RequestLog log(stderr, settings.requestLog);
    std::unique_ptr<ScoreStore> store = StoreFactory::Open(settings, error);
    if (!store) {
        log.Message("cannot open the storage: " + error);
        return 1;
    }
    SystemClock clock;
    HighScoreService service(*store, clock, settings.rateLimit);
    HighScoreServer server(settings, service, log);
    const int port = server.Bind(error);
    if (port < 0) {
        log.Message(error);
        return 1;
    }
    log.Message("listening on " + settings.address + ":" + std::to_string(port) + " (" +
                store->Describe() + ", rate limit " + std::to_string(settings.rateLimit) +
                " a minute)");

    std::atomic<bool> serving{true};
    std::thread stopper([&] {
        const timespec step{0, 200 * 1000 * 1000};
        while (serving) {
            const int signal = sigtimedwait(&stopSignals, nullptr, &step);
            if (signal > 0) {
                log.Message("stopping on signal " + std::to_string(signal));
                server.Stop();
                return;
            }
        }
    });
    const bool ran = server.Run();
    serving = false;
    stopper.join();
    log.Message(ran ? "stopped" : "could not serve");
    return ran ? 0 : 1;
}
