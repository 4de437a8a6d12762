// The last-error text: 512 bytes, always terminated, read by MUR_GetLastError.
#pragma once

namespace mur {
void setLastError(const char *text) noexcept;
const char *lastError() noexcept;
}  // namespace mur
