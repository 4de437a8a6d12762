// Running a step of an operation so that a failure inside it (an allocation
// refused, a fault) leaves a fixed text in the last-error buffer instead of
// leaving the operation.
#pragma once

#include <utility>

#include "core/last_error.h"

namespace mur {

template <class F>
void guard(const char *failureText, F &&body) noexcept {
  try {
    std::forward<F>(body)();
  } catch (...) {
    setLastError(failureText);
  }
}

// As guard, for operations that have no failure text: the failure stops
// the operation and leaves the last error as it was.
template <class F>
void guardWithoutText(F &&body) noexcept {
  try {
    std::forward<F>(body)();
  } catch (...) {
  }
}

// As guard, for operations with a result: onFailure is returned after a failure.
template <class R, class F>
R guardResult(const char *failureText, R onFailure, F &&body) noexcept {
  try {
    return std::forward<F>(body)();
  } catch (...) {
    setLastError(failureText);
    return onFailure;
  }
}

}  // namespace mur
