/*
 * Turns a script file into a list of events, checking each line's verb and word count against a
 * small table. Whether a word is a valid number or widget id is not checked here. Reading stops at
 * the first bad line; events from the lines before it are already in the vector, which is appended
 * to and not cleared first.
 */
#include "event_script.h"

#include <fstream>
#include <sstream>

namespace murpaint {
namespace {

struct Verb {
  const char *name;
  int words;  // -1: the rest of the line as one word
};

constexpr Verb kVerbs[] = {{"move", 2},    {"down", 2},  {"up", 2},      {"pen-down", 3}, {"pen-move", 3},
                           {"pen-up", 2},  {"wheel", 1}, {"key", 1},     {"keydown", 1},  {"keyup", 1},
                           {"click", 1},   {"slide", 2}, {"text", -1},   {"effect", -1},  {"save", -1},
                           {"record", -1}, {"screenshot", -1}, {"quit", 0}};

}  // namespace

bool readEventScript(const std::string &path, std::vector<ScriptEvent> &events, std::string &message) {
  std::ifstream in(path);
  if (!in) {
    message = "cannot read " + path;
    return false;
  }
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    // getline keeps the carriage return of a CRLF line, and it would end up inside a rest-of-line
    // word such as a path.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::istringstream words(text);
    ScriptEvent e{line, "", {}};
    if (!(words >> e.verb) || e.verb[0] == '#') continue;
    const Verb *verb = nullptr;
    for (const Verb &v : kVerbs)
      if (e.verb == v.name) verb = &v;
    if (!verb) {
      message = path + ":" + std::to_string(line) + ": unknown event \"" + e.verb + "\"";
      return false;
    }
    if (verb->words < 0) {
      std::string rest;
      std::getline(words >> std::ws, rest);
      e.words.push_back(rest);
    } else {
      for (std::string w; words >> w;) e.words.push_back(w);
    }
    // A rest-of-line verb has pushed exactly one word by now, perhaps an empty one, so words[0]
    // exists.
    if (verb->words >= 0 ? int(e.words.size()) != verb->words : e.words[0].empty()) {
      message = path + ":" + std::to_string(line) + ": " + e.verb + " takes " +
                (verb->words < 0 ? std::string("a text") : std::to_string(verb->words) + " values");
      return false;
    }
    events.push_back(std::move(e));
  }
  return true;
}

}  // namespace murpaint
