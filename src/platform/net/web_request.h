#pragma once
// A web GET of text or of an image, sent from a timed sequence and awaited there:
//
//   Sequence Fetch() {
//     WebRequest request = WebRequest::Get(fetchURL);
//     co_await request.Send();
//     if (request.result() != WebResult::Success) { Debug::Log(request.error()); co_return; }
//     Use(request.text());
//   }
//
// Transfers run on the main loop (WebRequestService polls them each frame). Only http and
// https addresses are fetched, with at most 3 redirects, verified TLS, timeouts and a byte cap
// (256 KiB of text, 512 KiB of image); images are decoded as PNG or JPEG (image_decoder.h) on
// a worker thread, and the request ends in a later frame with the pixels in hand.
// The game's own bundled files are read only through GetBundled and GetBundledTexture.
// Dropping the last WebRequest of a transfer still running aborts it.
#include <memory>
#include <string>

#include "platform/core/sequence.h"
#include "platform/net/image_decoder.h"

namespace engine {

enum class WebResult {
  InProgress,
  Success,
  ConnectionError,      // no answer: refused address, DNS, connect, TLS, timeout, too many redirects, too large
  ProtocolError,        // the server answered with an HTTP error status (400 and above)
  DataProcessingError,  // the answer came but could not be used (an image that does not decode)
};
const char* WebResultName(WebResult r);

struct WebTransfer;

class WebRequest {
 public:
  enum class Kind { Text, Texture };

  static WebRequest Get(std::string url);
  static WebRequest GetTexture(std::string url);
  // A file below the bundled-data folder, by a relative path; never an address.
  static WebRequest GetBundled(std::string relativePath);
  static WebRequest GetBundledTexture(std::string relativePath);

  WebRequest(WebRequest&&) noexcept;
  WebRequest& operator=(WebRequest&&) noexcept;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;
  ~WebRequest();

  // Starts the transfer (the first call only) and returns what to co_await for its end.
  WaitUntil Send();
  void Abort();
  // Seconds for the whole transfer, instead of the setting; only before Send.
  void SetTimeout(double seconds);

  Kind kind() const;
  const std::string& url() const;
  bool isDone() const;
  WebResult result() const;
  bool isNetworkError() const { return result() == WebResult::ConnectionError; }
  bool isHttpError() const { return result() == WebResult::ProtocolError; }
  long responseCode() const;            // the HTTP status; 0 when none came
  const std::string& error() const;     // empty on success
  const std::string& text() const;      // the body (of text and image requests alike)
  const DecodedImage& texture() const;  // the decoded image of a successful texture request

 private:
  explicit WebRequest(std::shared_ptr<WebTransfer> t);
  std::shared_ptr<WebTransfer> transfer_;
};

}  // namespace engine
