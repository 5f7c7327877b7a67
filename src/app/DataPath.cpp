/*
 * Converts backslashes before testing the prefix, so that "source\" is also recognised and
 * capitalised.
 */
#include "app/DataPath.h"

#include <algorithm>

std::string DataPath(const std::string& gamePath) {
    std::string path = gamePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.rfind("source/", 0) == 0) {
        path[0] = 'S';
    }
    return path;
}
