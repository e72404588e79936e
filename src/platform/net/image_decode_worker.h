#pragma once
// Decodes downloaded images on a thread of its own, so a large icon never stalls a frame. The
// main loop submits the bytes and later collects the pixels; nothing else crosses threads.
// The thread starts with the first image and stops with the worker.
//
// The decode itself is DecodeImage (image_decoder.h), the one decoder of downloaded images: it
// runs here on the worker thread, so it must not reach engine state (the log, the World).
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "platform/net/image_decoder.h"

namespace engine {

class ImageDecodeWorker {
 public:
  using DecodeFunction =
      std::function<bool(std::span<const uint8_t>, DecodedImage&, std::string&, const ImageLimits&)>;

  // One image: the bytes go in, the pixels or the error come out once `done`.
  class Job {
   public:
    bool done() const { return done_.load(std::memory_order_acquire); }
    // Valid once done; taken by the main loop.
    bool ok = false;
    DecodedImage image;
    std::string error;

   private:
    friend class ImageDecodeWorker;
    std::string bytes_;
    ImageLimits limits_;
    std::atomic<bool> done_ = false;  // set under the worker's mutex, after the results
  };

  ImageDecodeWorker();
  ~ImageDecodeWorker();  // finishes the image in hand, drops the ones still waiting
  ImageDecodeWorker(const ImageDecodeWorker&) = delete;
  ImageDecodeWorker& operator=(const ImageDecodeWorker&) = delete;

  std::shared_ptr<Job> Submit(std::string bytes, const ImageLimits& limits);
  // Blocks until the job is done, or up to `milliseconds` when not negative; whether it is.
  bool Wait(const Job& job, int milliseconds = -1);

  // Tests hold a decode back to see the frames go on without it.
  void SetDecodeFunction(DecodeFunction decode);

 private:
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;      // a job came or the worker stops
  std::condition_variable finished_;  // a job is done
  std::deque<std::shared_ptr<Job>> queue_;
  DecodeFunction decode_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine
