/*
 * Runs image decodes one at a time, in order of submission, on a background thread. Submit queues
 * a shared job and wakes Run, which decodes it and marks it done; Wait sleeps until then. One
 * mutex guards the queue, the decode function and the stop flag.
 */
#include "platform/net/image_decode_worker.h"

#include <chrono>
#include <utility>

namespace engine {

ImageDecodeWorker::ImageDecodeWorker() : decode_(&DecodeImage) {}

ImageDecodeWorker::~ImageDecodeWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

std::shared_ptr<ImageDecodeWorker::Job> ImageDecodeWorker::Submit(std::string bytes, const ImageLimits& limits) {
  auto job = std::make_shared<Job>();
  job->bytes_ = std::move(bytes);
  job->limits_ = limits;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(job);
    // Started under the lock, so concurrent first calls create one thread.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
  return job;
}

bool ImageDecodeWorker::Wait(const Job& job, int milliseconds) {
  std::unique_lock lock(mutex_);
  if (milliseconds < 0) {
    finished_.wait(lock, [&] { return job.done(); });
    return true;
  }
  return finished_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return job.done(); });
}

void ImageDecodeWorker::SetDecodeFunction(DecodeFunction decode) {
  std::lock_guard lock(mutex_);
  decode_ = decode ? std::move(decode) : DecodeFunction(&DecodeImage);
}

void ImageDecodeWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    std::shared_ptr<Job> job = std::move(queue_.front());
    queue_.pop_front();
    // Copied so that SetDecodeFunction can replace it during the unlocked decode, which leaves
    // Submit free to run.
    DecodeFunction decode = decode_;
    lock.unlock();
    // The job's results are the worker's alone until done_ is set under the lock.
    const auto* data = reinterpret_cast<const uint8_t*>(job->bytes_.data());
    job->ok = decode(std::span<const uint8_t>(data, job->bytes_.size()), job->image, job->error, job->limits_);
    job->bytes_ = std::string();
    lock.lock();
    // Set under the lock, or a waiter could test done, miss the notification and sleep on.
    job->done_.store(true, std::memory_order_release);
    finished_.notify_all();
  }
}

}  // namespace engine
