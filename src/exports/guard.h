// The export boundary: a failure inside an operation (an allocation refused,
// any exception) never reaches the host; it leaves the operation's fixed
// text in the last-error buffer and the call returns normally.
#pragma once

#include <utility>

#include "core/last_error.h"

#define MUR_EXPORT extern "C" __attribute__((visibility("default")))

namespace mur {

template <class F>
void guard(const char *failureText, F &&body) noexcept {
  try {
    std::forward<F>(body)();
  } catch (...) {
    setLastError(failureText);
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
