/*
 * Carries each transfer from Start to its result by moving it between three lists: bundled reads
 * queued for the next poll, downloads held by curl's multi handle, and images being decoded by the
 * worker. Poll moves them forward, and downloads and bundled reads meet in Complete, which ends
 * text at once and sends images to the decoder. A transfer's service pointer is set while it sits
 * in a list, which is how an abort finds its way back here. The lists are used without a lock, so
 * calls belong on one thread.
 */
#include "platform/net/web_request_service.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <span>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/device_service.h"
#include "platform/net/web_transfer.h"

namespace engine {
namespace {

std::string DefaultBundledRoot() {
  // A non-empty environment variable wins over the folder set at build time. The last fallback is
  // relative, so it depends on the working directory.
  if (const char* env = std::getenv("BIKERACE_ASSETS"); env && *env) return env;
#ifdef BIKERACE_ASSET_DIR
  return BIKERACE_ASSET_DIR;
#else
  return "assets";
#endif
}

// Whole KiB, rounded down: a cap of 262144 bytes reads as 256 KiB.
std::string SizeCapText(size_t cap) { return "response larger than the " + std::to_string(cap / 1024) + " KiB limit"; }

}  // namespace

WebRequestService::WebRequestService() {
  static std::once_flag once;
  // Global setup belongs to the process, while a service belongs to a world, so several services
  // may be constructed but only the first runs this.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  settings_.bundledRoot = DefaultBundledRoot();
}

WebRequestService::~WebRequestService() {
  for (auto& t : running_) {
    // An easy handle has to leave the multi handle before it is cleaned up, and the multi handle
    // goes last. Request handles can outlive the service, so each transfer's service pointer is
    // cleared to keep a later Abort from calling into a destroyed object.
    curl_multi_remove_handle(multi_, t->easy);
    curl_easy_cleanup(t->easy);
    t->easy = nullptr;
    t->service = nullptr;
    if (!t->done) t->Finish(WebResult::ConnectionError, "Request aborted");
  }
  for (auto& t : bundled_) {
    t->service = nullptr;
    if (!t->done) t->Finish(WebResult::ConnectionError, "Request aborted");
  }
  for (auto& t : decoding_) {
    t->service = nullptr;
    t->decoding.reset();
    if (!t->done) t->Finish(WebResult::ConnectionError, "Request aborted");
  }
  if (multi_) curl_multi_cleanup(multi_);
}

WebRequestService& WebRequestService::Instance() { return World::current().GetService<WebRequestService>(); }

void WebRequestService::Start(const std::shared_ptr<WebTransfer>& t) {
  // Bundled paths skip StartNetwork and with it the address and offline checks, so they can be
  // read with no network.
  if (t->bundled) {
    t->service = this;
    bundled_.push_back(t);  // read on the next poll, so callers see the same timing as a download
    return;
  }
  StartNetwork(t);
}

// Each refusal ends the transfer on the spot. The easy handle and service pointer are stored only
// after curl has accepted the transfer, so a failed start leaves nothing to cancel and the local
// handle is cleaned up here.
void WebRequestService::StartNetwork(const std::shared_ptr<WebTransfer>& t) {
  std::string error;
  if (!IsFetchableAddress(t->url, error)) {
    t->Finish(WebResult::ConnectionError, error);
    return;
  }
  // --offline (and tests) say there is no network: nothing may go out.
  if (DeviceService::Instance().settings().reachability == NetworkReachability::NotReachable) {
    t->Finish(WebResult::ConnectionError, "network not reachable (offline): " + t->url);
    return;
  }
  if (!multi_) {
    t->Finish(WebResult::ConnectionError, "the web client could not start");
    return;
  }
  CURL* easy = curl_easy_init();
  if (!easy) {
    t->Finish(WebResult::ConnectionError, "the web client could not start a transfer");
    return;
  }
  if (!ConfigureTransfer(easy, *t, settings_, error)) {
    curl_easy_cleanup(easy);
    t->Finish(WebResult::ConnectionError, error);
    return;
  }
  if (CURLMcode rc = curl_multi_add_handle(multi_, easy); rc != CURLM_OK) {
    curl_easy_cleanup(easy);
    t->Finish(WebResult::ConnectionError, std::string("the web client refused a transfer: ") + curl_multi_strerror(rc));
    return;
  }
  t->easy = easy;
  t->service = this;
  running_.push_back(t);
}

// Remove may drop the service's last reference to t, yet t is used afterwards, so the caller must
// hold its own reference, as WebRequest::Abort does.
void WebRequestService::Cancel(WebTransfer& t) {
  if (t.service != this) return;
  Remove(t);
  if (!t.done) t.Finish(WebResult::ConnectionError, "Request aborted");
}

void WebRequestService::Remove(WebTransfer& t) {
  if (t.easy) {
    curl_multi_remove_handle(multi_, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
  t.service = nullptr;
  // A decode still running finishes on the worker and is dropped there.
  t.decoding.reset();
  // The transfer may be in any of the three lists, so all are searched. Erasing where it is absent
  // does nothing.
  auto same = [&](const std::shared_ptr<WebTransfer>& p) { return p.get() == &t; };
  running_.erase(std::remove_if(running_.begin(), running_.end(), same), running_.end());
  bundled_.erase(std::remove_if(bundled_.begin(), bundled_.end(), same), bundled_.end());
  decoding_.erase(std::remove_if(decoding_.begin(), decoding_.end(), same), decoding_.end());
}

void WebRequestService::Poll() {
  // Images whose decode began in an earlier frame; those that begin below wait for the next.
  HandOverDecoded(settings_.waitForDecodes);

  // Bundled reads queued before this poll finish now.
  std::vector<std::shared_ptr<WebTransfer>> files;
  // Swapping first means a read queued while this loop runs waits for the next poll and cannot
  // disturb the iteration.
  files.swap(bundled_);
  for (auto& t : files) {
    t->service = nullptr;
    ReadBundled(t);
  }

  if (running_.empty()) return;
  int stillRunning = 0;
  curl_multi_perform(multi_, &stillRunning);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    WebTransfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
    if (!t) continue;
    // Copied now because the message does not survive curl_multi_remove_handle below.
    const CURLcode code = msg->data.result;
    // Keep the transfer alive while it is finished and removed.
    std::shared_ptr<WebTransfer> keep;
    // The pointer taken from the curl handle is only used once it matches an entry in running_.
    for (auto& p : running_)
      if (p.get() == t) keep = p;
    if (!keep) continue;
    curl_multi_remove_handle(multi_, t->easy);
    // FinishNetwork still reads the status from the easy handle, so the cleanup has to come after
    // it.
    FinishNetwork(keep, code);
    curl_easy_cleanup(t->easy);
    t->easy = nullptr;
    auto same = [&](const std::shared_ptr<WebTransfer>& p) { return p.get() == t; };
    running_.erase(std::remove_if(running_.begin(), running_.end(), same), running_.end());
    // An image has just moved on to decoding_ and keeps its service pointer, so that Cancel can
    // still reach it.
    if (!t->decoding) t->service = nullptr;
  }
}

// Takes the whole list, finishes the jobs that are done and puts the others back in their old
// order. With waitForEarlier set it blocks on each job, so none should be left over.
void WebRequestService::HandOverDecoded(bool waitForEarlier) {
  if (decoding_.empty()) return;
  std::vector<std::shared_ptr<WebTransfer>> waiting;
  waiting.swap(decoding_);
  for (auto& t : waiting) {
    if (waitForEarlier) decoder_.Wait(*t->decoding);
    if (!t->decoding->done()) {
      decoding_.push_back(std::move(t));
      continue;
    }
    std::shared_ptr<ImageDecodeWorker::Job> job = std::move(t->decoding);
    t->service = nullptr;
    if (!job->ok) {
      t->Finish(WebResult::DataProcessingError, "image not usable: " + job->error);
      continue;
    }
    t->image = std::move(job->image);
    t->Finish(WebResult::Success, "");
  }
}

void WebRequestService::OnInput() {
  // Simulated frames need not take real time, so a running download gets a bounded real wait here.
  // Without one, many frames could pass before the socket had anything to deliver.
  if (!running_.empty() && settings_.simulatedFrameWaitMilliseconds > 0 && World::current().simulatedClock()) {
    WaitForActivity(settings_.simulatedFrameWaitMilliseconds);
    return;
  }
  Poll();
}

void WebRequestService::WaitForActivity(int milliseconds) {
  // Network activity takes precedence; a decode is waited for only when no download runs, and then
  // just the oldest one. With nothing pending this is a plain Poll.
  if (!running_.empty() && multi_) curl_multi_poll(multi_, nullptr, 0, milliseconds, nullptr);
  else if (!decoding_.empty()) decoder_.Wait(*decoding_.front()->decoding, milliseconds);
  Poll();
}

void WebRequestService::FinishNetwork(const std::shared_ptr<WebTransfer>& transfer, CURLcode code) {
  WebTransfer& t = *transfer;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  t.status = status;
  if (code == CURLE_OK) {
    // Only 400 and above counts as an error, so 399 would still go to Complete. The body is kept,
    // letting the caller read the server's error page through text().
    if (status >= 400) {
      t.Finish(WebResult::ProtocolError, "HTTP/1.1 " + std::to_string(status));
      return;
    }
    Complete(transfer);
    return;
  }
  std::string error;
  // The cap is tested first because a transfer stopped for its size may carry a less telling curl
  // code. After that, curl's message for this transfer is preferred to the general text for the
  // code.
  if (t.capExceeded || code == CURLE_FILESIZE_EXCEEDED)
    error = SizeCapText(t.byteCap);
  else if (code == CURLE_TOO_MANY_REDIRECTS)
    error = "more than " + std::to_string(kMaxRedirects) + " redirects";
  else if (t.curlError[0])
    error = t.curlError;
  else
    error = curl_easy_strerror(code);
  t.body.clear();  // part of an answer is no answer
  t.Finish(WebResult::ConnectionError, error);
}

void WebRequestService::ReadBundled(const std::shared_ptr<WebTransfer>& transfer) {
  WebTransfer& t = *transfer;
  std::string path, error;
  const size_t cap = t.kind == WebRequest::Kind::Texture ? settings_.imageByteCap : settings_.textByteCap;
  t.byteCap = cap;
  if (!ResolveBundledPath(settings_.bundledRoot, t.url, path, error)) {
    t.Finish(WebResult::ConnectionError, error);
    return;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    t.Finish(WebResult::ConnectionError, "bundled file not found: " + t.url);
    return;
  }
  // One byte more than the cap is requested to detect oversized files without reading them whole.
  // With a cap of 262144, a file of exactly that size yields 262144 bytes and passes, while a
  // larger one yields 262145 and is refused.
  std::string body(cap + 1, '\0');
  file.read(body.data(), static_cast<std::streamsize>(body.size()));
  // A file shorter than the buffer sets the eof and fail bits, which is the normal case, so only
  // bad() means a read error.
  if (file.bad()) {
    t.Finish(WebResult::ConnectionError, "could not read bundled file: " + t.url);
    return;
  }
  body.resize(static_cast<size_t>(file.gcount()));
  if (body.size() > cap) {
    t.Finish(WebResult::ConnectionError, SizeCapText(cap));
    return;
  }
  t.body = std::move(body);
  // Bundled reads report the status a successful download would, so callers need not tell them
  // apart.
  t.status = 200;
  Complete(transfer);
}

void WebRequestService::Complete(const std::shared_ptr<WebTransfer>& t) {
  if (t->kind == WebRequest::Kind::Texture) {
    // The bytes stay readable as the body; the worker decodes its own copy (at most the
    // image byte cap).
    t->decoding = decoder_.Submit(t->body, settings_.imageLimits);
    // Poll cleared this for a bundled read, and it must be set again while the image is in
    // decoding_. The request stays unfinished until HandOverDecoded runs in a later poll.
    t->service = this;
    decoding_.push_back(t);
    return;
  }
  t->Finish(WebResult::Success, "");
}

}  // namespace engine
