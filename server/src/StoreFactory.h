#pragma once

#include <memory>
#include <string>

#include "ScoreStore.h"
#include "ServerSettings.h"

namespace crow::server {

// Picks and opens the storage the settings name.
class StoreFactory {
public:
    // PostgreSQL when a connection string is set (one connection per request thread), otherwise
    // the SQLite file, creating its folder when missing. Null with `error` set on failure.
    static std::unique_ptr<ScoreStore> Open(const ServerSettings& settings, std::string& error);
};

}  // namespace crow::server
