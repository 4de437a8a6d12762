// The exports the public header declares, read from the header itself, so
// the hardening tables notice an export that has no row yet.
#pragma once

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace mur::test::hardening {

struct ExportSignature {
  std::string name;
  std::string parameters;  // as declared, comments and line breaks removed
};

inline const std::vector<ExportSignature> &headerExports() {
  static const std::vector<ExportSignature> exports = [] {
    std::ifstream in(MURLIB_PUBLIC_HEADER);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text = std::regex_replace(text, std::regex(R"(/\*[\s\S]*?\*/)"), " ");
    std::vector<ExportSignature> found;
    const std::regex declaration(R"(MUR_API[^;(]*?\b(\w+)\s*\(([^)]*)\)\s*;)");
    for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it)
      found.push_back({(*it)[1].str(), std::regex_replace((*it)[2].str(), std::regex(R"(\s+)"), " ")});
    return found;
  }();
  return exports;
}

inline bool isHeaderExport(const std::string &name) {
  const auto &all = headerExports();
  return std::any_of(all.begin(), all.end(), [&](const ExportSignature &e) { return e.name == name; });
}

// Whether the export takes a number by value (a size, slot, coordinate, float...).
inline bool takesNumbers(const ExportSignature &e) {
  return std::regex_search(e.parameters, std::regex(R"((^|,)\s*(int32_t|uint32_t|float|double)\s+\w+\s*(,|$))"));
}

}  // namespace mur::test::hardening
