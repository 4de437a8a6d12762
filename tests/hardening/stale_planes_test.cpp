// A host may create a document over another without deleting it first: the
// texture plane and the stroke pixels of the old size must not survive into
// the new document, where the texture weighting and dabs would run past them.
#include "hardening/rich_document.h"

namespace mur::test::hardening {
namespace {

class StalePlanes : public FreshHardenedEngine {};

TEST_F(StalePlanes, CreationOverAnotherDocumentDropsItsDocumentSizedPlanes) {
  buildRichDocument();
  ASSERT_TRUE(engine().texture.plane);
  ASSERT_TRUE(engine().layers.paint.hasPixels());
  MUR_CreateImage(nullptr, kW * 2, kH * 2, kBrush, 0);
  EXPECT_FALSE(engine().texture.plane);
  EXPECT_FALSE(engine().layers.paint.hasPixels());
  // The texture weighting and a dab into the stroke stay inside the new planes.
  std::vector<uint8_t> rgba(size_t(kW) * 2 * kH * 2 * 4, 0x80);
  MUR_AdjustRGBA32ByMaskAndTexture(rgba.data(), kW * 2, kH * 2);
  ASSERT_EQ(MUR_CreateLayer(1, kW * 2, kH * 2), 1);
  MUR_SetLayer(1);
  MUR_CreatePaintLayer(100, "Normal");
  MUR_DrawDabGrit(kW * 2 - 2, kH * 2 - 2, 0x8000, 0x8000, 0x8000);
  EXPECT_EQ(engine().layers.paint.width, kW * 2);
  EXPECT_STREQ(MUR_GetLastError(), "");
}

TEST_F(StalePlanes, CreationAtTheSameSizeKeepsThem) {
  buildRichDocument();
  MUR_CreateImage(nullptr, kW, kH, kBrush, 0);
  EXPECT_TRUE(engine().texture.plane);
  EXPECT_TRUE(engine().layers.paint.hasPixels());
}

}  // namespace
}  // namespace mur::test::hardening
