// The built-in tools: the demo paints with them and a paint script's
// SelectBrush picks them by number (1 = the first row).
#pragma once

#include <span>
#include <string_view>

namespace murhost {

struct BuiltInTool {
  const char *name;
  const char *look;  // one line for the usage text
  float strength;    // shape strength, 0-1
  int rim;           // rim softness, 0 (hard) to 255 (falls off from the centre)
  int inverted;      // 1: the tip is a ring, dense at its rim
  int gritDotSize, gritDotThreshold, gritFillThreshold, gritChangeLength;  // dot size 0: no grit
  int colourVary, pixColourVary, pixLumVary;  // per dab, per pixel colour, per pixel luminance
  int mixType;                                // 32 Normal, 33 Multiply, 34 Screen
  bool paper;                                 // the paper texture thins its dabs
  // Blend-buffer tools carry paint from dab to dab: before each dab the
  // canvas under it is mixed into the carried paint (its share out of 256;
  // 0: the tool paints the brush colour) and the paint is tinted toward the
  // brush colour (share out of 256); the dab paints from the carried paint
  // and takes up what it passed over (blend strength out of 256).
  int pickup, tint, blendStrength;
};

std::span<const BuiltInTool> builtInTools();
const BuiltInTool &toolNamed(std::string_view name);  // one of the table's names

// Sets the tool up at the brush size: the size first, since tool set-up
// makes the shape at the current size; the mix type after, since set-up
// resets it to Normal. mixType 0 keeps the tool's own.
void applyTool(const BuiltInTool &tool, int size, int mixType = 0);

}  // namespace murhost
