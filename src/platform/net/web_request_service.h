#pragma once
// Runs the game's web transfers on libcurl's multi interface from the frame loop: each frame's
// input step advances every transfer without blocking and finishes those that ended, so the
// sequences awaiting them resume in that frame's Update. Downloaded images are decoded on a
// worker thread and handed over in a later frame's input step (WebSettings::waitForDecodes).
#include <memory>
#include <vector>

#include <curl/curl.h>

#include "platform/core/service.h"
#include "platform/net/image_decode_worker.h"
#include "platform/net/web_settings.h"

namespace engine {

struct WebTransfer;

class WebRequestService : public Service {
 public:
  WebRequestService();
  ~WebRequestService() override;  // aborts what still runs
  static WebRequestService& Instance();  // the current World's

  WebSettings& settings() { return settings_; }

  void Start(const std::shared_ptr<WebTransfer>& t);
  void Cancel(WebTransfer& t);
  // Advances the transfers and finishes the ones that ended. Called once a frame.
  void Poll();
  // Blocks up to milliseconds until a transfer has something to do (a headless loop's idle
  // wait, and tests), then polls. Returns at once when nothing runs.
  void WaitForActivity(int milliseconds);
  size_t running() const { return running_.size() + bundled_.size() + decoding_.size(); }
  ImageDecodeWorker& decoder() { return decoder_; }

  void OnInput() override;

 private:
  void StartNetwork(const std::shared_ptr<WebTransfer>& t);
  void FinishNetwork(const std::shared_ptr<WebTransfer>& t, CURLcode code);
  void ReadBundled(const std::shared_ptr<WebTransfer>& t);
  void Complete(const std::shared_ptr<WebTransfer>& t);  // success, or an image off to its decode
  void HandOverDecoded(bool waitForEarlier);
  void Remove(WebTransfer& t);

  WebSettings settings_;
  CURLM* multi_ = nullptr;
  std::vector<std::shared_ptr<WebTransfer>> running_;
  std::vector<std::shared_ptr<WebTransfer>> bundled_;  // finished on the next poll
  std::vector<std::shared_ptr<WebTransfer>> decoding_;  // downloaded, their image decoding
  ImageDecodeWorker decoder_;  // last: stopped before the transfers it decodes for go
};

// Options every network transfer gets; false with a reason when curl refuses one of them.
bool ConfigureTransfer(CURL* easy, WebTransfer& t, const WebSettings& s, std::string& error);
// Whether a request address may be fetched at all (http or https with a host).
bool IsFetchableAddress(const std::string& url, std::string& error);
// A bundled file's path below root; false for absolute paths, "..", or anything leaving root.
bool ResolveBundledPath(const std::string& root, const std::string& relative, std::string& out, std::string& error);

}  // namespace engine
