#pragma once
// One transfer's state, shared by its WebRequest and, while it runs, the WebRequestService.
// Internal to platform/net.
#include <curl/curl.h>

#include <memory>
#include <string>

#include "platform/net/image_decode_worker.h"
#include "platform/net/image_decoder.h"
#include "platform/net/web_request.h"

namespace engine {

class WebRequestService;

struct WebTransfer {
  WebRequest::Kind kind = WebRequest::Kind::Text;
  bool bundled = false;
  std::string url;  // or the bundled file's relative path
  double timeoutSeconds = 0;  // 0: the setting

  bool sent = false;
  bool done = false;
  WebResult result = WebResult::InProgress;
  long status = 0;
  std::string error;
  std::string body;
  DecodedImage image;

  size_t byteCap = 0;
  bool capExceeded = false;
  CURL* easy = nullptr;
  char curlError[CURL_ERROR_SIZE] = {};
  WebRequestService* service = nullptr;  // set while the service runs it
  std::shared_ptr<ImageDecodeWorker::Job> decoding;  // the image's decode, while it runs

  void Finish(WebResult r, std::string errorText) {
    result = r;
    error = std::move(errorText);
    done = true;
  }
};

}  // namespace engine
