// What was painted, as a paint script murhost replay paints to the same
// picture. Each stroke is recorded whole (its seed, brush and colour before
// its points), so undoing one simply leaves it out. Actions the replay has
// no record for (effects, the eraser, other layers, pictures opened) are
// left out of the script, which says what it leaves out.
#pragma once

#include <string>
#include <vector>

namespace murpaint {

class Recorder {
 public:
  // One action per undo step, in order.
  void push(std::string records, std::string unreplayable);  // unreplayable "": a replayable stroke
  void undo();
  void redo();
  void reset(std::string why);  // a new document; why "" when it starts empty
  // The engine's history was cleared: what was done stays, beyond undo.
  void keepHistory(std::string why);

  // The script text, and what it leaves out ("" when nothing).
  std::string script() const;
  std::string missing() const;

 private:
  struct Action {
    std::string records, unreplayable;
  };
  std::vector<Action> done_, undone_;
  std::string base_;  // what the script leaves out before the first action
  std::string kept_;  // records of actions no longer undoable
};

// Record text: a name line, then one value a line.
std::string record(const char *name, std::initializer_list<double> values);

}  // namespace murpaint
