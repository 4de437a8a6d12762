// The paint-script file a filter script records strokes into: one token a
// line, each line ending in CR LF, at the start directory followed by
// scripts/luapaint.srp. One file for the engine; no file, no writing.
#pragma once

#include <cstddef>

namespace mur::script {

// Opens (truncating) the file, closing one still open first. Stays closed
// when it cannot be opened.
void openPaintScript() noexcept;
bool paintScriptIsOpen() noexcept;
// One token as a line; a CR or LF inside it is written as a space, since it
// would split the record. Write errors are ignored.
void writePaintToken(const char *text, size_t length) noexcept;
void closePaintScript() noexcept;

// The file's path for the current start directory.
size_t paintScriptPath(char *out, size_t size) noexcept;

}  // namespace mur::script
