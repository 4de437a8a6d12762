// Replaying a paint script through the engine into a picture.
#pragma once

#include <cstdio>
#include <string>

namespace murhost {

// The fixed document a script is replayed on.
constexpr int kReplayWidth = 800, kReplayHeight = 600, kReplayMaxBrush = 128;

// Reads and replays the script, then writes the view to pngPath. Returns the
// exit code: 0, or 1 after a message on stderr that names the script's line;
// on failure no picture is written.
int replayScript(const std::string &scriptPath, const std::string &pngPath);

// What the replay makes of each record, for the usage text.
void printReplayHelp(std::FILE *out);

}  // namespace murhost
