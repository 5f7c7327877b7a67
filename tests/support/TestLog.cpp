/*
 * Redirects ErrorLog to a file and answers questions about it by reading the whole file again on
 * each call, so no state is cached between checks.
 */
#include "support/TestLog.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "app/ErrorLog.h"

TestLog::TestLog(std::string logPath) : path(std::move(logPath)) {
    // The result is ignored because the file may not exist yet.
    std::remove(path.c_str());
    ErrorLog::SetPathForTesting(path);
}

std::string TestLog::Contents() const {
    // A file that cannot be opened yields an empty string.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool TestLog::Contains(const std::string& text) const {
    return Contents().find(text) != std::string::npos;
}

int TestLog::LineCount() const {
    // Logged lines carry the separator byte 0xBB after the time stamp; banner lines do not.
    std::istringstream text(Contents());
    int count = 0;
    for (std::string line; std::getline(text, line);) {
        if (line.find('\xBB') != std::string::npos) {
            ++count;
        }
    }
    return count;
}
