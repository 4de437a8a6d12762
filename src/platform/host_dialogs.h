// What stands in for the system's message boxes, debugger output and Escape
// key: callbacks and a flag the host sets. Without a callback the text goes
// to standard error.
#pragma once

namespace mur::platform {

using MessageBoxCallback = void (*)(void *user, const char *text, const char *caption);
using DebugOutputCallback = void (*)(void *user, const char *text);

void setMessageBoxCallback(MessageBoxCallback callback, void *user) noexcept;
void setDebugOutputCallback(DebugOutputCallback callback, void *user) noexcept;

// A modal box with an OK button, no owner window: the callback returns once
// the user has seen it.
void showMessageBox(const char *text, const char *caption) noexcept;
void outputDebugString(const char *text) noexcept;

// The host raises the flag (from any thread) when the user asks to stop;
// taking it reads and clears it.
void raiseEscape() noexcept;
bool takeEscape() noexcept;

}  // namespace mur::platform
