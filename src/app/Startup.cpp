#include "app/Startup.h"

#include <ctime>

#include "app/Platform.h"
#include "app/Random.h"

bool IsWindowedCommandLine(const std::string& commandLine) {
    return commandLine == "-windowed";
}

int RunGame(const std::string& commandLine) {
    SeedRand(static_cast<unsigned int>(std::time(nullptr)));
    const bool windowed = IsWindowedCommandLine(commandLine);
    if (!Platform::CreateGameWindow(windowed)) {
        return 1;
    }
    Platform::Shutdown();
    return 0;
}
