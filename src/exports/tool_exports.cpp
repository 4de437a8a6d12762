// Tool set-up, brush shapes, paint blobs.
#include "brush/blob.h"
#include "brush/brush_shape.h"
#include "brush/tool_setup.h"
#include "exports/guard.h"

using namespace mur;

MUR_EXPORT void MUR_SetTool(float shapeStrength, int32_t gritDotSize, int32_t gritDotThreshold,
                            int32_t gritFillThreshold, int32_t rimSoftness, int32_t colourVary,
                            int32_t gritChangeLength, int32_t blendStrength, int32_t primaryStrength,
                            int32_t blendRemix, int32_t, int32_t invertedProfile, int32_t,
                            const char *gritTexture, const char *shapeName, int32_t shapeEffect) {
  // Arguments are copied field by field, so the long parameter list need not follow the order of
  // the structure. The two unnamed integers, after blendRemix and after invertedProfile, are
  // accepted and ignored.
  ToolArguments t;
  t.shapeStrength = shapeStrength;
  t.gritDotSize = gritDotSize;
  t.gritDotThreshold = gritDotThreshold;
  t.gritFillThreshold = gritFillThreshold;
  t.rimSoftness = rimSoftness;
  t.colourVary = colourVary;
  t.gritChangeLength = gritChangeLength;
  t.blendStrength = blendStrength;
  t.primaryStrength = primaryStrength;
  t.blendRemix = blendRemix;
  t.invertedProfile = invertedProfile;
  t.gritTexture = gritTexture;
  t.shapeName = shapeName;
  t.shapeEffect = shapeEffect;
  // The lambda holds t by reference, which works because guard is given it while t is still in
  // scope.
  guard("SetTool Excpt", [&] { setTool(t); });
}

MUR_EXPORT void MUR_SetBrushShape(const char *name, int32_t effect) {
  // The two brush shape calls take the same arguments and differ only in the generator they
  // select.
  guard("SetBrushShape Excpt", [&] { setBrushShape(name, effect, ShapeGenerator::Current); });
}

MUR_EXPORT void MUR_SetBrushShape_ORIGINAL(const char *name, int32_t effect) {
  // The label is the same as for MUR_SetBrushShape, so a failure text does not show which of the
  // two calls was made.
  guard("SetBrushShape Excpt", [&] { setBrushShape(name, effect, ShapeGenerator::Original); });
}

// Slot and mode are both plain integers and go on unchecked, outside guard.
MUR_EXPORT void MUR_CreateBlobFromImage(int32_t slot, int32_t mode) { createBlobFromImage(slot, mode); }
