// The effects menu at a glance: every effect on one sample picture, and one
// effect on a picture file.
#pragma once

#include <string>
#include <vector>

namespace murhost {

// A contact sheet of every effect of the menu with default settings, each
// tile named underneath by the engine's own text. Effects not in this build
// show a grey tile. Scripts and filters the effects need come from
// examplesDir.
int runGallery(const std::string &out, const std::string &examplesDir);

// One effect on a picture file: settings are amount1..amount6, option1,
// option2 and switch1..switch6 in that order (missing ones take the
// gallery's defaults).
int runEffect(const std::string &name, const std::string &in, const std::string &out,
              const std::vector<int> &settings, const std::string &path);

}  // namespace murhost
