/*
 * Messages and debug text go to the host's callbacks, or to standard error when none is set, and
 * one flag carries the Escape request from the host to whoever polls it.
 */
#include "platform/host_dialogs.h"

#include <atomic>
#include <cstdio>

namespace mur::platform {
namespace {

// Plain pointers without a lock: set them while no other thread can be showing messages.
MessageBoxCallback g_messageBox = nullptr;
void *g_messageBoxUser = nullptr;
DebugOutputCallback g_debugOutput = nullptr;
void *g_debugOutputUser = nullptr;
std::atomic<bool> g_escape{false};

}  // namespace

void setMessageBoxCallback(MessageBoxCallback callback, void *user) noexcept {
  g_messageBox = callback;
  g_messageBoxUser = user;
}

void setDebugOutputCallback(DebugOutputCallback callback, void *user) noexcept {
  g_debugOutput = callback;
  g_debugOutputUser = user;
}

void showMessageBox(const char *text, const char *caption) noexcept {
  if (!text) text = "";
  if (!caption) caption = "";
  if (g_messageBox)
    g_messageBox(g_messageBoxUser, text, caption);
  else
    std::fprintf(stderr, "%s: %s\n", caption, text);
}

void outputDebugString(const char *text) noexcept {
  if (!text) text = "";
  if (g_debugOutput)
    g_debugOutput(g_debugOutputUser, text);
  else
    std::fputs(text, stderr);
}

void raiseEscape() noexcept { g_escape.store(true); }
// Reading and clearing are one atomic step, so a raise is not lost between them; several raises
// before a take count once.
bool takeEscape() noexcept { return g_escape.exchange(false); }

}  // namespace mur::platform
