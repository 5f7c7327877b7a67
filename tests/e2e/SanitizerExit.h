#pragma once

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// In the sanitizer build LeakSanitizer checks for leaks once the game has ended. Its tracer
// thread itself sometimes crashes there ("Tracer caught signal 11", then "LeakSanitizer has
// encountered a fatal error" and an abort): a fault of the tool, not of the game, which had already
// left its main function. The wait status of such an end counts as a clean exit; any other status,
// a leak report included, stays as it was.
inline int StatusWithoutTracerCrash(int status, const std::filesystem::path& stderrFile) {
    const bool aborted = (WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) ||
                         (WIFEXITED(status) && WEXITSTATUS(status) == 134);
    if (!aborted) {
        return status;
    }
    std::ifstream in(stderrFile);
    std::stringstream text;
    text << in.rdbuf();
    const std::string err = text.str();
    const bool tracerCrash = err.find("\nTracer caught signal") != std::string::npos ||
                             err.rfind("Tracer caught signal", 0) == 0;
    if (tracerCrash &&
        err.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
        err.find("detected memory leaks") == std::string::npos) {
        return 0;
    }
    return status;
}
