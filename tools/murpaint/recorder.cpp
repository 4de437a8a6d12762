/*
 * Keeps the painted actions as text on a done and an undone stack and joins them into a script.
 * Undo and redo only move actions between the two, so the script always matches what is currently
 * done.
 */
#include "recorder.h"

#include <cstdio>

namespace murpaint {

std::string record(const char *name, std::initializer_list<double> values) {
  std::string s = std::string(name) + "\n";
  char buf[40];
  for (double v : values) {
    // Exact round trip: the replay reads the same double back.
    std::snprintf(buf, sizeof buf, "%.17g\n", v);
    s += buf;
  }
  return s;
}

void Recorder::push(std::string records, std::string unreplayable) {
  done_.push_back({std::move(records), std::move(unreplayable)});
  // A new action makes the undone ones unreachable, so they are dropped.
  undone_.clear();
}

void Recorder::undo() {
  if (done_.empty()) return;
  undone_.push_back(std::move(done_.back()));
  done_.pop_back();
}

void Recorder::redo() {
  if (undone_.empty()) return;
  done_.push_back(std::move(undone_.back()));
  undone_.pop_back();
}

void Recorder::reset(std::string why) {
  done_.clear(), undone_.clear();
  kept_.clear();
  base_ = std::move(why);
}

void Recorder::keepHistory(std::string why) {
  // missing() reads done_, so it has to run before the stacks are cleared. A reason already in the
  // text is not added twice.
  base_ = missing();
  if (base_.find(why) == std::string::npos) base_ += (base_.empty() ? "" : ", ") + why;
  for (const Action &a : done_)
    if (a.unreplayable.empty()) kept_ += a.records;
  done_.clear(), undone_.clear();
}

std::string Recorder::script() const {
  // The kept records are older than anything in done_ and so come first.
  std::string s = "1554\nDescription\n1\nPainted in murpaint\n" + kept_;
  for (const Action &a : done_)
    if (a.unreplayable.empty()) s += a.records;
  return s + "ScriptEnd\n";
}

std::string Recorder::missing() const {
  std::string m = base_;
  for (const Action &a : done_)
    if (!a.unreplayable.empty() && m.find(a.unreplayable) == std::string::npos)
      m += (m.empty() ? "" : ", ") + a.unreplayable;
  return m;
}

}  // namespace murpaint
