/*
 * Keeps the trusted folders and a linked list of found plug-ins in one static state. A scan pairs
 * each .so with the manifest of the same stem, checks the manifest's text and pushes path,
 * category and name onto the list head; the host then pops entries one at a time as a formatted
 * line. Running a plug-in does not consult that list: the path is opened against the trusted
 * folders anew, loaded, and its exported version checked before the filter is called. A folder
 * must therefore be added before a scan or a run can succeed.
 */
#include "io/plugins.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/alloc.h"
#include "core/guarded.h"
#include "platform/shared_object.h"
#include "platform/trusted_file.h"

namespace mur::plugins {
namespace {

constexpr long long kManifestBytes = 4096;
constexpr long long kPluginBytes = 1ll << 30;
constexpr size_t kTextBytes = 255;
constexpr size_t kDescriptionBytes = 1024;

// One listed plug-in: its three texts, each terminated, in one block.
struct Entry {
  Entry *next = nullptr;
  Buffer<char> texts;
  // Offsets of the second and third text in the block; the first starts at 0. Texts of 10, 4 and 6
  // characters fill 23 bytes with their terminators, giving secondAt 11 and thirdAt 16.
  size_t secondAt = 0, thirdAt = 0;
};

struct PluginState {
  std::vector<std::string> folders;  // real paths
  Entry *head = nullptr;
  char description[kDescriptionBytes] = {};
  ~PluginState() {
    while (Entry *e = head) {
      head = e->next;
      e->~Entry();
      releaseBytes(e);
    }
  }
};

PluginState &state() {
  static PluginState s;
  return s;
}

// Destroys by hand because collect builds entries with placement new in memory from allocateBytes,
// which delete would not match. Callers unlink the entry first.
void freeEntry(Entry *e) {
  e->~Entry();
  releaseBytes(e);
}

// Copies the three texts onto the head of the list; false when it could not.
bool collect(const char *first, const char *second, const char *third) {
  return guardResult("PhotoshopPluginScan_cb Excpt", false, [&] {
    const size_t a = std::strlen(first) + 1, b = std::strlen(second) + 1, c = std::strlen(third) + 1;
    void *block = allocateBytes(sizeof(Entry));
    if (!block) throw std::bad_alloc();
    Entry *e = new (block) Entry;
    if (!e->texts.tryAllocate(a + b + c)) {
      freeEntry(e);
      throw std::bad_alloc();
    }
    std::memcpy(e->texts.data(), first, a);
    std::memcpy(e->texts.data() + a, second, b);
    std::memcpy(e->texts.data() + a + b, third, c);
    e->secondAt = a;
    e->thirdAt = a + b;
    // Linked only once its texts are complete, so a failed allocation leaves the list as it was.
    e->next = state().head;
    state().head = e;
    return true;
  });
}

// Accepts 1 to 255 bytes without control characters; bytes from 0x80 up pass, so UTF-8 text is
// accepted.
bool plainText(const std::string &s) {
  if (s.empty() || s.size() > kTextBytes) return false;
  return std::none_of(s.begin(), s.end(), [](char ch) {
    const auto u = static_cast<unsigned char>(ch);
    return u < 0x20 || u == 0x7f;
  });
}

struct Manifest {
  std::string abi, category, name;
};

// Reads key=value lines split at the first '='. Lines without one and unknown keys are skipped, a
// repeated key keeps its last value, and spaces are not trimmed, so "abi = 1" sets no abi. A short
// read refuses the manifest.
bool readManifest(const platform::TrustedFile &file, Manifest &out) {
  std::string text(size_t(file.size()), '\0');
  if (!text.empty() && pread(file.fd(), text.data(), text.size(), 0) != ssize_t(text.size())) return false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "abi") out.abi = value;
    else if (key == "category") out.category = value;
    else if (key == "name") out.name = value;
  }
  return out.abi == std::to_string(MURLIB_PLUGIN_ABI_VERSION) && plainText(out.category) && plainText(out.name);
}

std::vector<std::string> pluginFileNames(const std::string &folder) {
  std::vector<std::string> names;
  if (DIR *d = opendir(folder.c_str())) {
    while (const dirent *e = readdir(d)) {
      const std::string n = e->d_name;
      if (n.size() > 3 && n.compare(n.size() - 3, 3, ".so") == 0) names.push_back(n);
    }
    closedir(d);
  }
  // readdir gives no fixed order; sorting makes the list order repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// Cuts a text cut short by the buffer back to its last whole character.
void trimPartialCharacter(char *text) {
  size_t n = std::strlen(text);
  size_t lead = n;
  while (lead > 0 && n - lead < 4 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) --lead;
  if (lead == 0) return;
  const auto first = static_cast<unsigned char>(text[lead - 1]);
  // The lead byte tells how long the character should be. A text ending in E2 82 needs 3 bytes but
  // has 2 left, so it is cut at the E2.
  const size_t need = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
  if (n - (lead - 1) < need) text[lead - 1] = '\0';
}

int32_t neverAbort() { return 0; }
void noProgress(int32_t, int32_t) {}

bool validImage(const MurPluginImage *image) {
  return image && image->pixels && image->width > 0 && image->height > 0 && image->rowLength >= image->width;
}

}  // namespace

int32_t addFolder(const char *folder) {
  const std::string real = platform::trustedFolder(folder);
  if (real.empty()) return 0;
  auto &folders = state().folders;
  // Compared by real path, so adding a folder twice, or through another spelling, still returns 1
  // but stores it once.
  if (std::find(folders.begin(), folders.end(), real) == folders.end()) folders.push_back(real);
  return 1;
}

void clearFolders() { state().folders.clear(); }

int32_t scan(const char *folder) {
  const auto &folders = state().folders;
  const std::string real = platform::trustedFolder(folder);
  if (real.empty() || !platform::insideFolders(real, folders)) return 0;
  int32_t listed = 0;
  for (const std::string &name : pluginFileNames(real)) {
    const std::string plugin = real + "/" + name;
    // "blur.so" is described by "blur.manifest" beside it; a plug-in without a readable, valid
    // manifest is passed over and the scan goes on.
    const std::string manifestPath = real + "/" + name.substr(0, name.size() - 3) + ".manifest";
    platform::TrustedFile so, text;
    Manifest manifest;
    if (!so.open(plugin.c_str(), folders, kPluginBytes) || !text.open(manifestPath.c_str(), folders, kManifestBytes) ||
        !readManifest(text, manifest))
      continue;
    if (collect(so.realPath().c_str(), manifest.category.c_str(), manifest.name.c_str())) ++listed;
  }
  return listed;
}

const char *nextName() {
  PluginState &s = state();
  s.description[0] = '\0';
  Entry *e = s.head;
  if (!e) return s.description;
  const char *texts = e->texts.data();
  // Category and name take at most 255 bytes each and the separators 8, so at least 505 of the
  // 1,023 usable bytes remain for the path, the only part that can be cut.
  const int n = std::snprintf(s.description, sizeof s.description, "%s :: %s :: %s", texts + e->secondAt,
                              texts + e->thirdAt, texts);
  if (n >= int(sizeof s.description)) trimPartialCharacter(s.description);
  s.head = e->next;
  freeEntry(e);
  return s.description;
}

void clearList() {
  PluginState &s = state();
  while (Entry *e = s.head) {
    s.head = e->next;
    freeEntry(e);
  }
}

int32_t run(const char *path, const MurPluginImage *input, MurPluginImage *output, int32_t mode,
            MurPluginAbortProc abortProc, MurPluginProgressProc progressProc, void *hostWindow) {
  if (!validImage(input) || !validImage(output) || input->width != output->width ||
      input->height != output->height)
    return -1;
  // Both locals must live until the filter returns, since its code belongs to the loaded object.
  // Nothing from the plug-in may be kept after this call.
  platform::TrustedFile file;
  platform::SharedObject object;
  if (!file.open(path, state().folders, kPluginBytes) || !object.load(file)) return -1;
  const auto *version = static_cast<const uint32_t *>(object.symbol(MURLIB_PLUGIN_VERSION_SYMBOL));
  const auto filter = reinterpret_cast<MurPluginFilterProc>(object.symbol(MURLIB_PLUGIN_FILTER_SYMBOL));
  // The exported version is compared before any filter call, because the manifest's abi line is
  // only text and is not read here.
  if (!version || *version != MURLIB_PLUGIN_ABI_VERSION || !filter) return -1;
  return filter(input, output, mode, abortProc ? abortProc : neverAbort, progressProc ? progressProc : noProgress,
                hostWindow);
}

}  // namespace mur::plugins
