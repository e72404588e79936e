// How long decoding the largest allowed image and a typical icon takes (on the decode
// worker, beside the frames: texture_handover_bench), and what reading a feed costs.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <string>
#include <vector>

#include "platform/net/image_decoder.h"
#include "platform/net/json_reader.h"

namespace {

// Prepares PNG, JPEG and JSON inputs in memory, then times how fast the engine reads them. One
// generated byte pattern is compressed by both image encoders, and a shared loop decodes the
// result, so encoding stays outside the timed part. The feed benchmark builds its text first too,
// then parses the same string into a vector of records on each pass.
std::vector<uint8_t> Pixels(int w, int h) {
  std::vector<uint8_t> p(static_cast<size_t>(w) * h * 4);
  // The shifted term changes every 512 bytes, so the pattern does not just repeat every 256: byte
  // 0 is 0, while byte 512 is 0 ^ 1 = 1.
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>((i * 131) ^ (i >> 9));
  return p;
}

std::vector<uint8_t> MakePng(int w, int h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  const std::vector<uint8_t> pixels = Pixels(w, h);
  png_alloc_size_t size = 0;
  // With a null buffer libpng just reports the size needed; the second call writes the data and
  // sets size to the bytes used.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
  out.resize(size);
  return out;
}

std::vector<uint8_t> MakeJpeg(int w, int h) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  // The error manager must be in place before the compressor is created, as creation can already
  // report errors.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Starting from a null buffer makes libjpeg allocate the memory itself, and the caller has to
  // free it.
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 4;
  c.in_color_space = JCS_EXT_RGBA;
  // The defaults depend on the input colour space, so that is set first.
  jpeg_set_defaults(&c);
  jpeg_start_compress(&c, TRUE);
  const std::vector<uint8_t> pixels = Pixels(w, h);
  // Each write call advances next_scanline, which both picks the row and ends the loop.
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(pixels.data()) + static_cast<size_t>(c.next_scanline) * w * 4;
    jpeg_write_scanlines(&c, &row, 1);
  }
  // Finishing flushes the last data and settles buffer and size, so the copy comes after it.
  jpeg_finish_compress(&c);
  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&c);
  free(buffer);
  return out;
}

void Decode(benchmark::State& state, const std::vector<uint8_t>& bytes) {
  engine::DecodedImage image;
  std::string error;
  for (auto _ : state) {
    if (!engine::DecodeImage(bytes, image, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(image.pixels.data());
  }
  // Counts compressed bytes, so throughput relates to the encoded size, not to the pixels.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_DecodePng(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  Decode(state, MakePng(side, side));
}
BENCHMARK(BM_DecodePng)->Arg(128)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);

void BM_DecodeJpeg(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  Decode(state, MakeJpeg(side, side));
}
BENCHMARK(BM_DecodeJpeg)->Arg(128)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);

struct Entry {
  int32_t id = 0;
  std::string bundle_id, image_url, image_link, hit_link;
  bool active = false;
  static const engine::JsonRecord<Entry>& JsonFields() {
    // Built once, on the first call, then shared by every parse.
    static const auto f = engine::JsonRecord<Entry>()
                              .Field("id", &Entry::id)
                              .Field("bundle_id", &Entry::bundle_id)
                              .Field("image_url", &Entry::image_url)
                              .Field("active", &Entry::active)
                              .Field("image_link", &Entry::image_link)
                              .Field("hit_link", &Entry::hit_link);
    return f;
  }
};

void BM_ReadFeed(benchmark::State& state) {
  std::string feed = "[";
  for (int i = 0; i < state.range(0); ++i) {
    // A comma goes before each entry but the first, keeping the array valid JSON.
    if (i) feed += ",";
    feed.append(R"({"id":)").append(std::to_string(i));
    feed.append(R"(,"bundle_id":"com.example.game)").append(std::to_string(i));
    feed.append(R"(","image_url":"https://example.com/u","active":true,)");
    feed.append(R"("image_link":"https://example.com/i.png","hit_link":"https://example.com/h"})");
  }
  feed += "]";
  std::vector<Entry> entries;
  std::string error;
  for (auto _ : state) {
    if (!engine::JsonUtility::FromJsonArray(feed, entries, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(entries.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * feed.size()));
}
BENCHMARK(BM_ReadFeed)->Arg(8)->Arg(1000);

}  // namespace
