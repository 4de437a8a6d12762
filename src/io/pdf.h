// The image-to-PDF maker: a list of image files and the settings of the
// next document, made into one page per image. What the maker does not
// have on Linux: a user interface to silence, and slideshow settings
// (cairo writes no page transitions) — both are accepted and change
// nothing.
#pragma once

#include <cstdint>

namespace mur::pdf {

// Forgets the images and every setting; 1.
int32_t reset();
// 1 when the file reads as an image and was added; 0 (nothing added) else.
int32_t addImage(const char *path);

void silentRunning();
void slideShow(int32_t effect, int32_t seconds, int32_t transitionSeconds);
void setDPI(int32_t dpi);
// The images' list is forgotten once a document was made from it. Only the
// list: the files themselves are the user's and stay.
void deleteImagesOnConvert();
// In pixels at the set resolution.
void setBorder(int32_t left, int32_t top, int32_t right, int32_t bottom);
void setBorderColour(int32_t red, int32_t green, int32_t blue);

// Writes the document (replacing path only when all of it was written);
// 1 on success, else 0 with the reason in message (at most size - 1
// characters, always terminated).
int32_t makePDF(const char *path, int32_t options, char *message, int32_t size);

}  // namespace mur::pdf
