#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "Clock.h"
#include "RequestLog.h"
#include "ServerSettings.h"

namespace crow::server {

// The moderators' subcommands, `crow-highscore-server admin ...`, on the database the service
// uses (the same --database or --postgres settings):
//   list [COUNT]       the COUNT (default 50) newest entries: id, UTC time, address, score, name
//   remove ID          removes the entry with that id
//   remove-name NAME   removes every entry under that name (bytes as given)
// A removal takes the entries off every list at once and keeps a tombstone of each; it writes
// one audit line per entry to the log (which never holds names).
class AdminCommand {
public:
    // Runs the subcommand in `arguments` (what follows "admin"). Listings go to `out`. Returns
    // the exit status: 0 done, 1 nothing matched or the storage failed, 2 bad arguments (the
    // usage text is then written to `errors`).
    static int Run(const std::vector<std::string>& arguments,
                   const ServerSettings::Environment& environment, const Clock& clock,
                   std::FILE* out, std::FILE* errors, RequestLog& log);

    static std::string Usage();
};

}  // namespace crow::server
