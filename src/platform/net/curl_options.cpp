// The one place a network transfer's curl options are set. Every request gets all of them;
// a request whose options curl does not take is not sent with weaker ones.
#include <curl/curl.h>

#include <memory>
#include <string>

#include "platform/net/web_request_service.h"
#include "platform/net/web_transfer.h"

namespace engine {
namespace {

// Appends a chunk only if it fits whole. With a cap of 100 and 90 bytes stored, 10 more are taken,
// but 11 set capExceeded and none of them is kept. The body therefore never exceeds the cap and
// the subtraction cannot wrap. This counts bytes as they arrive, so it also holds when the server
// announces no length.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<WebTransfer*>(user);
  const size_t n = size * count;
  if (n > t->byteCap - t->body.size()) {
    t->capExceeded = true;
    return 0;  // curl ends the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

// Rounds to the nearest millisecond for values from zero up: 0.0126 s becomes 13.1 and is cut to
// 13.
long Milliseconds(double seconds) { return static_cast<long>(seconds * 1000.0 + 0.5); }

}  // namespace

bool IsFetchableAddress(const std::string& url, std::string& error) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
  if (!u) { error = "out of memory"; return false; }
  // The flag lets the parser accept schemes curl does not know, so they reach the check below and
  // get its clearer message instead of "malformed address".
  if (CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME); rc != CURLUE_OK) {
    error = std::string("malformed address (") + curl_url_strerror(rc) + "): " + url;
    return false;
  }
  char* scheme = nullptr;
  if (curl_url_get(u.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
    error = "address without a scheme: " + url;
    return false;
  }
  // Copied so that curl's string, which the caller must free, can be released before any return.
  const std::string s = scheme;
  curl_free(scheme);
  if (s != "http" && s != "https") {
    error = "only http and https addresses are fetched, not '" + s + "': " + url;
    return false;
  }
  return true;
}

// The transfer must stay at the same address until curl is finished with the handle: curl keeps
// pointers to it and to its error buffer. The address and user agent strings are copied by curl.
bool ConfigureTransfer(CURL* easy, WebTransfer& t, const WebSettings& s, std::string& error) {
  // A request without a positive timeout of its own uses the general setting.
  const double timeout = t.timeoutSeconds > 0 ? t.timeoutSeconds : s.timeoutSeconds;
  t.byteCap = t.kind == WebRequest::Kind::Texture ? s.imageByteCap : s.textByteCap;
  bool ok = true;
  // After the first refusal the remaining calls do nothing, so error names the option that failed.
  // The value keeps its own type because curl_easy_setopt is variadic, hence literals such as 1L.
  auto set = [&](CURLoption option, auto value, const char* what) {
    if (!ok) return;
    if (CURLcode rc = curl_easy_setopt(easy, option, value); rc != CURLE_OK) {
      ok = false;
      error = std::string("the web client refused the ") + what + " option: " + curl_easy_strerror(rc);
    }
  };
  set(CURLOPT_ERRORBUFFER, t.curlError, "error buffer");
  set(CURLOPT_URL, t.url.c_str(), "address");
  set(CURLOPT_HTTPGET, 1L, "GET");
  set(CURLOPT_PROTOCOLS_STR, "http,https", "protocol");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https", "redirect protocol");
  set(CURLOPT_FOLLOWLOCATION, 1L, "redirect");
  set(CURLOPT_MAXREDIRS, kMaxRedirects, "redirect limit");
  set(CURLOPT_SSL_VERIFYPEER, 1L, "TLS peer verification");
  set(CURLOPT_SSL_VERIFYHOST, 2L, "TLS host verification");
  set(CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2), "TLS version");
  set(CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(s.connectTimeoutSeconds), "connect timeout");
  set(CURLOPT_TIMEOUT_MS, Milliseconds(timeout), "timeout");
  set(CURLOPT_LOW_SPEED_LIMIT, s.lowSpeedBytesPerSecond, "low-speed limit");
  set(CURLOPT_LOW_SPEED_TIME, s.lowSpeedSeconds, "low-speed time");
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.byteCap), "size limit");
  set(CURLOPT_WRITEFUNCTION, WriteBody, "write");
  set(CURLOPT_WRITEDATA, static_cast<void*>(&t), "write data");
  set(CURLOPT_PRIVATE, static_cast<void*>(&t), "private data");
  set(CURLOPT_NOSIGNAL, 1L, "no-signal");
  set(CURLOPT_USERAGENT, s.userAgent.c_str(), "user agent");
  return ok;
}

}  // namespace engine
