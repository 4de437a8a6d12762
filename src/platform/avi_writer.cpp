/*
 * BGR24 frames pass through an FFmpeg encoder into an AVI container. The calls build on each
 * other: create opens the file, describeStream adds the stream, chooseEncoder opens the encoder
 * and writes the header, and writeFrame is refused until that header exists. They share one State,
 * whose pointers and flags record how far the file has come and whether a write has failed. finish
 * flushes the encoder, writes the trailer and closes the file; the destructor calls it as well,
 * and later calls repeat the first result.
 */
#include "platform/avi_writer.h"

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace mur::platform {

// Owns the FFmpeg objects, except that stream belongs to format and is freed with it.
struct AviWriter::State {
  AVFormatContext *format = nullptr;
  AVStream *stream = nullptr;
  AVCodecContext *encoder = nullptr;
  AVFrame *frame = nullptr;  // in the encoder's pixel format
  AVPacket *packet = nullptr;
  SwsContext *convert = nullptr;  // null when the encoder takes BGR24
  int32_t width = 0, height = 0;
  // Seconds per frame as a fraction, and the unit in which next counts.
  AVRational timeBase{1, 1000};
  int64_t next = 0;
  bool headerWritten = false, flipRows = false, finished = false, ok = true;

  // The FFmpeg free functions accept null, so a State that was only partly set up can be
  // destroyed. The file is closed before the context that holds its handle goes.
  ~State() {
    sws_freeContext(convert);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    if (format) {
      avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }

  // Hands every packet the encoder has ready to the file.
  bool drain() {
    // One frame sent may yield no packet or several. EAGAIN means the encoder wants more input,
    // EOF that it has been flushed empty; neither is an error.
    for (;;) {
      const int r = avcodec_receive_packet(encoder, packet);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      packet->stream_index = stream->index;
      // The muxer may pick another time base for the stream when it writes the header, so packet
      // times are converted from the encoder's.
      av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
      if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
  }
};

std::unique_ptr<AviWriter> AviWriter::create(const char *path) {
  if (!path || !*path) return nullptr;
  std::unique_ptr<AviWriter> w(new AviWriter);
  w->s_ = std::make_unique<State>();
  State &s = *w->s_;
  if (avformat_alloc_output_context2(&s.format, nullptr, "avi", nullptr) < 0 || !s.format) return nullptr;
  // "file:" keeps FFmpeg from reading a protocol or device out of the name.
  const std::string url = std::string("file:") + path;
  if (avio_open2(&s.format->pb, url.c_str(), AVIO_FLAG_WRITE, nullptr, nullptr) < 0) return nullptr;
  return w;
}

AviWriter::~AviWriter() {
  if (s_) finish();
}

bool AviWriter::describeStream(int32_t width, int32_t height, int32_t periodMs) {
  State &s = *s_;
  if (s.stream || s.finished || width <= 0 || height <= 0 || periodMs <= 0) return false;
  s.stream = avformat_new_stream(s.format, nullptr);
  if (!s.stream) return false;
  // A period of 40 ms reduces from 40/1000 to 1/25, which inverted is 25 frames per second.
  av_reduce(&s.timeBase.num, &s.timeBase.den, periodMs, 1000, INT32_MAX);
  AVCodecParameters *p = s.stream->codecpar;
  p->codec_type = AVMEDIA_TYPE_VIDEO;
  // Raw BGR24 is the description used if no encoder is chosen; chooseEncoder replaces it with the
  // encoder's own parameters.
  p->codec_id = AV_CODEC_ID_RAWVIDEO;
  p->format = AV_PIX_FMT_BGR24;
  p->bits_per_coded_sample = 24;
  p->width = width;
  p->height = height;
  s.stream->time_base = s.timeBase;
  s.stream->avg_frame_rate = av_inv_q(s.timeBase);
  s.width = width;
  s.height = height;
  return true;
}

namespace {

// BGR24 is taken whenever the encoder accepts it, which saves a conversion; otherwise FFmpeg picks
// the listed format that loses least. A null list states no restriction.
AVPixelFormat pixelFormatFor(const AVCodec *codec) {
  if (!codec->pix_fmts) return AV_PIX_FMT_BGR24;
  for (const AVPixelFormat *f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f)
    if (*f == AV_PIX_FMT_BGR24) return AV_PIX_FMT_BGR24;
  return avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, AV_PIX_FMT_BGR24, 0, nullptr);
}

}  // namespace

bool AviWriter::chooseEncoder(const char *name) {
  State &s = *s_;
  if (!s.stream || s.encoder || s.finished) return false;
  const bool raw = !name || !*name;
  const AVCodec *codec = raw ? avcodec_find_encoder(AV_CODEC_ID_RAWVIDEO) : avcodec_find_encoder_by_name(name);
  if (!codec || codec->type != AVMEDIA_TYPE_VIDEO ||
      avformat_query_codec(s.format->oformat, codec->id, FF_COMPLIANCE_NORMAL) != 1)
    return false;
  const AVPixelFormat pixels = pixelFormatFor(codec);
  if (pixels == AV_PIX_FMT_NONE) return false;
  s.encoder = avcodec_alloc_context3(codec);
  s.frame = av_frame_alloc();
  s.packet = av_packet_alloc();
  if (!s.encoder || !s.frame || !s.packet) return false;
  AVCodecContext *e = s.encoder;
  e->width = s.width;
  e->height = s.height;
  e->pix_fmt = pixels;
  e->time_base = s.timeBase;
  e->framerate = av_inv_q(s.timeBase);
  e->gop_size = 0;  // every frame a key frame
  // Without B-frames, packets leave in the order the frames went in.
  e->max_b_frames = 0;
  // Such containers keep codec headers once for the whole stream; the encoder must know this
  // before it is opened.
  if (s.format->oformat->flags & AVFMT_GLOBALHEADER) e->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // The parameters are copied after opening, because opening can fill in extra data the header
  // needs.
  if (avcodec_open2(e, codec, nullptr) < 0 || avcodec_parameters_from_context(s.stream->codecpar, e) < 0)
    return false;
  s.frame->format = pixels;
  s.frame->width = s.width;
  s.frame->height = s.height;
  if (av_frame_get_buffer(s.frame, 0) < 0) return false;
  if (pixels != AV_PIX_FMT_BGR24) {
    // Both sides have the same size, so only the pixel format changes.
    s.convert = sws_getContext(s.width, s.height, AV_PIX_FMT_BGR24, s.width, s.height, pixels, SWS_BILINEAR,
                               nullptr, nullptr, nullptr);
    if (!s.convert) return false;
  }
  // Uncompressed RGB in AVI is stored bottom row first, as in a DIB.
  s.flipRows = codec->id == AV_CODEC_ID_RAWVIDEO && s.stream->codecpar->codec_tag == 0;
  if (avformat_write_header(s.format, nullptr) < 0) return false;
  s.headerWritten = true;
  return true;
}

bool AviWriter::writeFrame(const uint8_t *bgr24, ptrdiff_t stride) {
  State &s = *s_;
  // The encoder may still hold a reference to the last frame's buffer; making the frame writable
  // then gives it a buffer of its own.
  if (!s.headerWritten || s.finished || !bgr24 || av_frame_make_writable(s.frame) < 0) return false;
  const uint8_t *source = bgr24;
  int sourceStride = int(stride);
  if (s.flipRows) {
    // Starts at the last row and walks upwards: with 480 rows of 1920 bytes, at byte 919680 in
    // steps of -1920.
    source = bgr24 + stride * (s.height - 1);
    sourceStride = -sourceStride;
  }
  if (s.convert) {
    const uint8_t *planes[1] = {source};
    const int strides[1] = {sourceStride};
    sws_scale(s.convert, planes, strides, 0, s.height, s.frame->data, s.frame->linesize);
  } else {
    av_image_copy_plane(s.frame->data[0], s.frame->linesize[0], source, sourceStride, s.width * 3, s.height);
  }
  // One tick is one frame period, so at 40 ms frame 25 is shown after one second.
  s.frame->pts = s.next++;
  s.frame->pict_type = AV_PICTURE_TYPE_I;
  // The failure stays in ok, so finish reports it even if later frames succeed.
  if (avcodec_send_frame(s.encoder, s.frame) < 0 || !s.drain()) return s.ok = false;
  return true;
}

bool AviWriter::finish() {
  State &s = *s_;
  if (s.finished) return s.ok;
  s.finished = true;
  // A null frame tells the encoder that no more input follows; drain then collects what it held
  // back.
  if (s.encoder && s.headerWritten && (avcodec_send_frame(s.encoder, nullptr) < 0 || !s.drain())) s.ok = false;
  // A stream never given an encoder is written as described, with no
  // frames. With no stream at all there is nothing AVI can hold: the file
  // stays empty.
  if (!s.headerWritten && s.stream) {
    // Zero leaves the choice of tag to the muxer.
    s.stream->codecpar->codec_tag = 0;
    s.headerWritten = avformat_write_header(s.format, nullptr) >= 0;
    s.ok = s.ok && s.headerWritten;
  }
  if (s.headerWritten && av_write_trailer(s.format) < 0) s.ok = false;
  // Closing writes out buffered bytes, so a full disk may show only here.
  if (avio_closep(&s.format->pb) < 0) s.ok = false;
  return s.ok;
}

}  // namespace mur::platform
