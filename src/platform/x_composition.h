// Whether a compositing manager runs on the X display: the EWMH convention
// is that it owns the selection _NET_WM_CM_S<screen>.
#pragma once

namespace mur::platform {

// False without DISPLAY, when the display cannot be opened, or when the
// selection of the default screen has no owner.
bool compositingManagerRunning() noexcept;

}  // namespace mur::platform
