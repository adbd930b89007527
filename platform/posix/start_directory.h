// Where the program starts. The current directory when it holds GM_TOOLS, as on
// DOS; otherwise the user's own start directory ($XDG_DATA_HOME/korvex, by
// default ~/.local/share/korvex), which gets a copy of the installed GM_TOOLS
// and KVXINFO.TXT on first use: the program writes its settings files there.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace korvex::platform {

struct StartDirectory {
    std::string path;       // the Linux directory the program starts in
    bool per_user = false;  // the user's own start directory
    std::string fill_from;  // installed data to copy in first (empty: nothing to copy)
    // The per-user directory that could not be used: it has no GM_TOOLS and no
    // installed data was found (the program then starts in the current one).
    std::string missing_data;
};

using EnvLookup = std::function<const char*(const char* name)>;

// True when the directory has a GM_TOOLS subdirectory (in any case).
bool holds_tools(const std::string& dir);

// Decides without changing anything. `installed` lists candidate data
// directories (each with GM_TOOLS and KVXINFO.TXT); the first that holds
// GM_TOOLS is copied from.
StartDirectory choose_start_directory(const std::string& cwd, const EnvLookup& env,
                                      const std::vector<std::string>& installed);

// Makes the per-user directory and copies the installed data into it (plain
// copies, never links; an existing KVXINFO.TXT stays). GM_TOOLS appears whole
// or not at all. Empty on success, else the reason.
std::string fill_start_directory(const StartDirectory& start);

}  // namespace korvex::platform
