#include <string>

#include "game/Startup.h"

// The command line is the program's arguments joined by single spaces, as the game compares the
// whole string.
int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine += ' ';
        }
        commandLine += argv[i];
    }
    return RunGame(commandLine);
}
