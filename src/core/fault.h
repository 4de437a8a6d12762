// A fault met inside an operation (a buffer it needs is missing): thrown to
// the export boundary, which stores the operation's failure text.
#pragma once

#include <exception>

namespace mur {

struct Fault : std::exception {
  const char *what() const noexcept override { return "engine fault"; }
};

[[noreturn]] inline void raiseFault() { throw Fault(); }

}  // namespace mur
