// AVI video, checked with ffprobe and decoded back with ffmpeg.
#include <filesystem>
#include <string>

#include "io/media_tools.h"
#include "support/codec_files.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

// Each test writes a clip through the exports, closes it or opens another in its place, and only
// then has outside programs read the file, so the checks don't rest on the engine's own view of
// what it wrote.
class Video : public FreshEngine {
 protected:
  // The base comes first because the engine must be fresh before anything else runs. A failed
  // ASSERT here makes GoogleTest skip the test body, so no test runs half its checks without
  // ffmpeg.
  void SetUp() override {
    FreshEngine::SetUp();
    ASSERT_TRUE(toolInstalled("ffprobe", "ffmpeg"));
    ASSERT_TRUE(toolInstalled("ffmpeg", "ffmpeg"));
  }
  // Runs even when an ASSERT ended the test early, so it closes a video that may still be open and
  // clears a codec such as "mjpeg" before the next test. Closing with none open just returns 0, so
  // tests that closed their own video lose nothing.
  void TearDown() override {
    MUR_CloseAVI();
    MUR_SetAVICodec(nullptr);
    FreshEngine::TearDown();
  }
  // width, height, frame rate and the frames ffprobe counts by decoding.
  std::string probe(const std::string &file) {
    // The output is plain key=value lines in ffprobe's own field order, not the order asked for.
    // Tests that search for "width=64\nheight=48" rely on those two lines being adjacent.
    return outputOf("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                    "stream=codec_name,width,height,r_frame_rate,nb_read_frames -of default=noprint_wrappers=1 '" +
                    file + "'");
  }
  // The frame decoded back to RGB24.
  Ppm frame(const std::string &file, int index) {
    const std::string out = dir.file("frame.ppm");
    // The filter's n counts from 0, so index 1 is the second frame. The comma needs its backslash
    // or ffmpeg would read it as the end of the filter, and the single quotes keep the shell from
    // eating that backslash.
    outputOf("ffmpeg -v error -y -i '" + file + "' -vf 'select=eq(n\\," + std::to_string(index) +
             ")' -frames:v 1 -f image2 -c:v ppm '" + out + "'");
    Ppm p;
    // ASSERT can't be used in a function that returns a value, so a failed parse still returns p.
    // Callers therefore ASSERT a width or height before they index pixels.
    EXPECT_TRUE(parsePpm(readBytes(out), p));
    return p;
  }
  ScratchDir dir;
};

// Red above, blue below, and a green column at the left.
Bytes redOverBlue(int w, int h) {
  Bytes rgb(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t *p = &rgb[(size_t(y) * w + x) * 3];
      // At 64 x 48, rows 0-23 are red and rows 24-47 blue, while columns 0-3 also carry green and
      // so read yellow above and cyan below. No half looks like another, so a flip, a mirroring or
      // swapped channels each change a probed pixel.
      p[0] = y < h / 2 ? 255 : 0, p[1] = x < 4 ? 255 : 0, p[2] = y < h / 2 ? 0 : 255;
    }
  return rgb;
}

// The tolerance is per channel: 0 for uncompressed frames, which must come back exactly, and 40
// for lossy ones.
void expectNear(const uint8_t *px, int r, int g, int b, int tolerance) {
  EXPECT_NEAR(px[0], r, tolerance);
  EXPECT_NEAR(px[1], g, tolerance);
  EXPECT_NEAR(px[2], b, tolerance);
}

TEST_F(Video, UncompressedFramesAtTwentyFiveAFrameTheRightWayUp) {
  const std::string file = dir.file("clip.avi");
  const Bytes rgb = redOverBlue(64, 48);
  // The second argument is the time per frame in milliseconds: 1000 / 40 gives the 25/1 checked
  // below.
  ASSERT_NE(MUR_CreateAVI(file.c_str(), 40), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(MUR_WriteAVI_RGB24(rgb.data(), 64, 48), 1);
  EXPECT_EQ(MUR_CloseAVI(), 0);
  const std::string info = probe(file);
  EXPECT_NE(info.find("codec_name=rawvideo"), std::string::npos) << info;
  EXPECT_NE(info.find("width=64\nheight=48"), std::string::npos) << info;
  EXPECT_NE(info.find("r_frame_rate=25/1"), std::string::npos) << info;
  EXPECT_NE(info.find("nb_read_frames=3"), std::string::npos) << info;
  const Ppm first = frame(file, 0);
  ASSERT_EQ(first.width, 64);
  ASSERT_EQ(first.height, 48);
  // Column 10 lies right of the green column, so rows 0 and 47 give pure red and pure blue, and
  // would trade places in an upside-down frame. Pixel (0, 30) is cyan only if left and right are
  // kept too.
  expectNear(first.at(10, 0), 255, 0, 0, 0);
  expectNear(first.at(10, 47), 0, 0, 255, 0);
  expectNear(first.at(0, 30), 0, 255, 255, 0);
}

TEST_F(Video, FramesFromBMPFiles) {
  const std::string bmp = dir.file("frame.bmp"), file = dir.file("bmp.avi");
  const Bytes rgb = redOverBlue(30, 20);  // rows padded to 92 bytes in the file
  ASSERT_EQ(MUR_WriteToFileRGB24(rgb.data(), 30, 20, bmp.c_str(), ".bmp", 96), 1);
  ASSERT_NE(MUR_CreateAVI(file.c_str(), 100), 0);
  EXPECT_EQ(MUR_WriteAVI(bmp.c_str()), 1);
  EXPECT_EQ(MUR_WriteAVI(bmp.c_str()), 1);
  // A missing file and one that ends inside its header are both refused without closing the video
  // or adding a frame, so the count below stays at 2.
  EXPECT_EQ(MUR_WriteAVI(dir.file("missing.bmp").c_str()), 0);
  dir.write("not-a-bmp.bmp", Bytes{'B', 'M', 1, 2, 3});
  EXPECT_EQ(MUR_WriteAVI(dir.file("not-a-bmp.bmp").c_str()), 0);
  MUR_CloseAVI();
  const std::string info = probe(file);
  EXPECT_NE(info.find("width=30\nheight=20"), std::string::npos) << info;
  EXPECT_NE(info.find("r_frame_rate=10/1"), std::string::npos) << info;
  EXPECT_NE(info.find("nb_read_frames=2"), std::string::npos) << info;
  // Index 1 is the second of the two frames, so this also shows that a repeated write from the
  // same file keeps its picture.
  const Ppm first = frame(file, 1);
  ASSERT_EQ(first.width, 30);
  expectNear(first.at(10, 0), 255, 0, 0, 0);
  expectNear(first.at(10, 19), 0, 0, 255, 0);
}

TEST_F(Video, ACodecByName) {
  const std::string file = dir.file("mjpeg.avi");
  const Bytes rgb = redOverBlue(64, 48);
  // The codec is chosen before the video is created and its first frame written.
  MUR_SetAVICodec("mjpeg");
  ASSERT_NE(MUR_CreateAVI(file.c_str(), 40), 0);
  EXPECT_EQ(MUR_WriteAVI_RGB24(rgb.data(), 64, 48), 1);
  EXPECT_EQ(MUR_WriteAVI_RGB24(rgb.data(), 64, 48), 1);
  MUR_CloseAVI();
  const std::string info = probe(file);
  EXPECT_NE(info.find("codec_name=mjpeg"), std::string::npos) << info;
  EXPECT_NE(info.find("nb_read_frames=2"), std::string::npos) << info;
  const Ppm first = frame(file, 0);
  ASSERT_EQ(first.height, 48);
  // JPEG smears colour near an edge, so the samples sit far from the border at row 24 and from the
  // green columns.
  expectNear(first.at(32, 4), 255, 0, 0, 40);
  expectNear(first.at(32, 44), 0, 0, 255, 40);
}

// An encoder FFmpeg lacks, or one whose output AVI cannot hold, is a
// cancelled dialog: the stream is there, with no frames, whatever follows.
TEST_F(Video, AnUnusableCodecLeavesAVideoWithNoFrames) {
  const Bytes rgb = redOverBlue(16, 16);
  // The first name matches no encoder at all; the second is a real encoder, but for audio.
  for (const char *codec : {"no-such-codec", "pcm_s16le"}) {
    SCOPED_TRACE(codec);
    const std::string file = dir.file(std::string(codec) + ".avi");
    MUR_SetAVICodec(codec);
    ASSERT_NE(MUR_CreateAVI(file.c_str(), 40), 0);
    EXPECT_EQ(MUR_WriteAVI_RGB24(rgb.data(), 16, 16), 0);
    EXPECT_EQ(MUR_WriteAVI_RGB24(rgb.data(), 16, 16), 0);
    MUR_CloseAVI();
    const std::string info = probe(file);
    // MUR_CreateAVI was given no size, so the width of 16 can only come from a frame that was
    // itself refused.
    EXPECT_NE(info.find("width=16"), std::string::npos) << info;
    // ffprobe counts no frame as "N/A".
    EXPECT_TRUE(info.find("nb_read_frames=0\n") != std::string::npos ||
                info.find("nb_read_frames=N/A") != std::string::npos)
        << info;
  }
}

TEST_F(Video, NothingIsWrittenWithNoVideoOpen) {
  const Bytes rgb = redOverBlue(8, 8);
  EXPECT_EQ(MUR_WriteAVI_RGB24(rgb.data(), 8, 8), 0);
  EXPECT_EQ(MUR_WriteAVI(dir.file("x.bmp").c_str()), 0);
  // Closing nothing returns 0, just as closing a real video does, so the result doesn't tell the
  // two apart.
  EXPECT_EQ(MUR_CloseAVI(), 0);
}

TEST_F(Video, CreationIsRefusedForABadPeriodOrPath) {
  for (int32_t period : {0, -40}) {
    EXPECT_EQ(MUR_CreateAVI(dir.file("p.avi").c_str(), period), 0);
    // The period is rejected before the file is made, so no empty file is left behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("p.avi")));
  }
  EXPECT_EQ(MUR_CreateAVI(dir.file("no/such/folder.avi").c_str(), 40), 0);
  EXPECT_EQ(MUR_CreateAVI(nullptr, 40), 0);
  EXPECT_EQ(MUR_CreateAVI("", 40), 0);
  const Bytes rgb = redOverBlue(8, 8);
  EXPECT_EQ(MUR_WriteAVI_RGB24(rgb.data(), 8, 8), 0);  // still none open
}

TEST_F(Video, BadFramesAreRefusedAndTheVideoGoesOn) {
  const std::string file = dir.file("sizes.avi");
  const Bytes rgb = redOverBlue(32, 24), other = redOverBlue(24, 32);
  ASSERT_NE(MUR_CreateAVI(file.c_str(), 40), 0);
  // These three refusals come before any frame is accepted and must not fix the video's size; the
  // first good frame sets it to 32 x 24.
  EXPECT_EQ(MUR_WriteAVI_RGB24(nullptr, 32, 24), 0);
  EXPECT_EQ(MUR_WriteAVI_RGB24(rgb.data(), 0, 24), 0);
  EXPECT_EQ(MUR_WriteAVI_RGB24(rgb.data(), 32, -1), 0);
  EXPECT_EQ(MUR_WriteAVI_RGB24(rgb.data(), 32, 24), 1);
  // Both images hold 2304 bytes, so only the dimensions can give this one away.
  EXPECT_EQ(MUR_WriteAVI_RGB24(other.data(), 24, 32), 0);  // not the first frame's size
  EXPECT_EQ(MUR_WriteAVI_RGB24(rgb.data(), 32, 24), 1);
  MUR_CloseAVI();
  const std::string info = probe(file);
  EXPECT_NE(info.find("width=32\nheight=24"), std::string::npos) << info;
  EXPECT_NE(info.find("nb_read_frames=2"), std::string::npos) << info;
}

TEST_F(Video, ANewVideoFinishesTheOneOpen) {
  const std::string first = dir.file("first.avi"), second = dir.file("second.avi");
  const Bytes rgb = redOverBlue(16, 16);
  ASSERT_NE(MUR_CreateAVI(first.c_str(), 40), 0);
  EXPECT_EQ(MUR_WriteAVI_RGB24(rgb.data(), 16, 16), 1);
  EXPECT_EQ(MUR_WriteAVI_RGB24(rgb.data(), 16, 16), 1);
  EXPECT_EQ(MUR_CreateAVI(dir.file("no/such/folder.avi").c_str(), 40), 0);  // the open one stays open
  EXPECT_EQ(MUR_WriteAVI_RGB24(rgb.data(), 16, 16), 1);
  ASSERT_NE(MUR_CreateAVI(second.c_str(), 40), 0);
  // Three frames are the two before the failed creation and the one after it. The file is complete
  // here although MUR_CloseAVI hasn't been called, because creating the second video finished the
  // first.
  EXPECT_NE(probe(first).find("nb_read_frames=3"), std::string::npos) << probe(first);
  EXPECT_EQ(MUR_WriteAVI_RGB24(rgb.data(), 16, 16), 1);
  MUR_CloseAVI();
  EXPECT_NE(probe(second).find("nb_read_frames=1"), std::string::npos) << probe(second);
}

}  // namespace
}  // namespace mur::test
