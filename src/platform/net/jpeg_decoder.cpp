// libjpeg reports errors through its error manager, whose exit here is a longjmp back to
// DecodeJpeg. As with PNG, what lives across the setjmp is fixed before it or on the heap.
// Warnings (corrupt or missing data, a file cut short) are treated as errors: libjpeg would
// otherwise pad a truncated file with grey and call it a picture.
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <memory>

#include "platform/net/image_decoder.h"

namespace engine {
namespace {

struct JpegJob {
  jpeg_error_mgr errors{};
  jpeg_progress_mgr progress{};
  std::jmp_buf jump{};
  char message[JMSG_LENGTH_MAX] = {};
  int maxScans = 0;
  bool created = false;
  jpeg_decompress_struct info{};
  DecodedImage image;
};

JpegJob* JobOf(j_common_ptr cinfo) { return reinterpret_cast<JpegJob*>(cinfo->client_data); }

[[noreturn]] void OnErrorExit(j_common_ptr cinfo) {
  JpegJob* job = JobOf(cinfo);
  cinfo->err->format_message(cinfo, job->message);
  std::longjmp(job->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0) OnErrorExit(cinfo);  // a warning: the data is damaged
}

void OnProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  JpegJob* job = JobOf(cinfo);
  if (d->input_scan_number > job->maxScans) {
    std::snprintf(job->message, sizeof job->message, "more than %d scans", job->maxScans);
    std::longjmp(job->jump, 1);
  }
}

}  // namespace

bool DecodeJpeg(std::span<const uint8_t> data, DecodedImage& out, std::string& error, const ImageLimits& limits) {
  out = {};
  const auto job = std::make_unique<JpegJob>();
  jpeg_decompress_struct* cinfo = &job->info;
  cinfo->err = jpeg_std_error(&job->errors);
  job->errors.error_exit = OnErrorExit;
  job->errors.emit_message = OnMessage;
  job->progress.progress_monitor = OnProgress;
  job->maxScans = limits.maxJpegScans;

  if (setjmp(job->jump)) {
    if (job->created) jpeg_destroy_decompress(cinfo);
    job->image = {};
    error = std::string("JPEG: ") + job->message;
    return false;
  }

  cinfo->client_data = job.get();  // kept by jpeg_create_decompress, which may fail already
  jpeg_create_decompress(cinfo);
  job->created = true;
  cinfo->progress = &job->progress;
  cinfo->mem->max_memory_to_use = static_cast<long>(limits.maxDecodedBytes * 2);
  jpeg_mem_src(cinfo, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(cinfo, TRUE);

  if (cinfo->image_width > static_cast<JDIMENSION>(limits.maxWidth) ||
      cinfo->image_height > static_cast<JDIMENSION>(limits.maxHeight)) {
    std::snprintf(job->message, sizeof job->message, "image of %ux%u is larger than %dx%d", cinfo->image_width,
                  cinfo->image_height, limits.maxWidth, limits.maxHeight);
    std::longjmp(job->jump, 1);
  }
  if (size_t{cinfo->image_width} * cinfo->image_height * 4 > limits.maxDecodedBytes) {
    std::snprintf(job->message, sizeof job->message, "image too large to decode");
    std::longjmp(job->jump, 1);
  }
  cinfo->out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(cinfo);

  const size_t width = cinfo->output_width;
  const size_t height = cinfo->output_height;
  job->image.width = static_cast<int>(width);
  job->image.height = static_cast<int>(height);
  job->image.pixels.resize(width * height * 4);
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = job->image.pixels.data() + size_t{cinfo->output_scanline} * width * 4;
    jpeg_read_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_decompress(cinfo);
  jpeg_destroy_decompress(cinfo);
  job->created = false;

  out = std::move(job->image);
  return true;
}

}  // namespace engine
