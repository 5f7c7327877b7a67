/*
 * Chooses the store by one test: a non-empty `postgres` string wins and `database` is then never
 * read; otherwise the SQLite path is used.
 */
#include "StoreFactory.h"

#include <filesystem>

#include "PostgresStore.h"
#include "SqliteStore.h"

namespace crow::server {

std::unique_ptr<ScoreStore> StoreFactory::Open(const ServerSettings& settings, std::string& error) {
    if (!settings.postgres.empty()) {
        const int threads =
            settings.threads > 0 ? settings.threads : ServerSettings::DefaultThreads();
        return PostgresStore::Open(settings.postgres, threads, error);
    }
    const std::filesystem::path folder = std::filesystem::path(settings.database).parent_path();
    // A bare file name such as `scores.db` has an empty parent path, so there is no folder to
    // create.
    if (!folder.empty()) {
        std::error_code failure;
        std::filesystem::create_directories(folder, failure);
        // Judged by the error code, since create_directories also returns false when the folder
        // already exists.
        if (failure) {
            error = "cannot create the folder " + folder.string() + ": " + failure.message();
            return nullptr;
        }
    }
    return SqliteStore::Open(settings.database, error);
}

}  // namespace crow::server
