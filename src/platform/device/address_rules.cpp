/*
 * Turns an address text into either a refusal with its reason or the exact text to open.
 * CheckAddress first checks length and bytes, then takes the scheme from the text before the first
 * colon and sends market addresses to CheckMarket, http and https ones to CheckWeb. Because the
 * byte checks come first, the later steps work on printable ASCII without spaces. CheckWeb leaves
 * the parsing to libcurl and returns the address curl reassembles, not the caller's text. No state
 * is kept between calls.
 */
#include "platform/device/address_rules.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>

namespace engine {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values other than EOF, and a plain char may be
  // negative, hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

AddressCheck Refuse(std::string why) { return {false, {}, std::move(why)}; }

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
// Strings handed out by curl_url_get belong to the caller and must be released with curl_free, not
// delete.
struct CurlStringDeleter {
  void operator()(char* s) const { curl_free(s); }
};
using CurlString = std::unique_ptr<char, CurlStringDeleter>;

// Null stands for an absent part as well as for any other curl error, so callers need only test
// the pointer.
CurlString GetPart(CURLU* url, CURLUPart part) {
  char* value = nullptr;
  if (curl_url_get(url, part, &value, 0) != CURLUE_OK) return CurlString(nullptr);
  return CurlString(value);
}

AddressCheck CheckMarket(std::string_view address, std::string_view rest, std::string_view storeWebPageBase) {
  constexpr std::string_view kDetails = "//details?id=";
  if (rest.size() < kDetails.size() || Lower(rest.substr(0, kDetails.size())) != kDetails)
    return Refuse("a store address must read market://details?id=<package>: " + std::string(address));
  std::string_view package = rest.substr(kDetails.size());
  // An empty package still names the store's page (it shows its own "not found").
  if (!package.empty() && !IsPackageName(package))
    return Refuse("not a package name in store address: " + std::string(address));
  return {true, std::string(storeWebPageBase) + std::string(package), {}};
}

AddressCheck CheckWeb(std::string_view address) {
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (!url) return Refuse("out of memory checking an address");
  // curl needs a terminated string, which a string_view does not promise.
  const std::string text(address);
  if (CURLUcode rc = curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0); rc != CURLUE_OK)
    return Refuse(std::string("malformed address (") + curl_url_strerror(rc) + "): " + text);
  // Text before an @ is a user name, yet it can look like the host while the address leads
  // elsewhere.
  if (GetPart(url.get(), CURLUPART_USER) || GetPart(url.get(), CURLUPART_PASSWORD))
    return Refuse("an address with a user name is not opened: " + text);
  CurlString host = GetPart(url.get(), CURLUPART_HOST);
  if (!host || host.get()[0] == '\0') return Refuse("address without a host: " + text);
  // The lowered host is written back into the handle so that the address read out below carries
  // it; the path keeps its case.
  const std::string lowerHost = Lower(host.get());
  if (curl_url_set(url.get(), CURLUPART_HOST, lowerHost.c_str(), 0) != CURLUE_OK)
    return Refuse("malformed host in address: " + text);
  CurlString normalised = GetPart(url.get(), CURLUPART_URL);
  if (!normalised) return Refuse("malformed address: " + text);
  return {true, normalised.get(), {}};
}

}  // namespace

// segmentStart is true while the current part has no character yet. "a.b1" passes, "a..b" fails at
// the second dot, and "1a" fails because a part must begin with a letter.
bool IsPackageName(std::string_view name) {
  if (name.empty()) return false;
  bool segmentStart = true;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '.') {
      if (segmentStart) return false;  // empty part
      segmentStart = true;
      continue;
    }
    if (segmentStart ? !std::isalpha(u) : !(std::isalnum(u) || c == '_')) return false;
    segmentStart = false;
  }
  // Still true after a trailing dot, so "a." is refused here.
  return !segmentStart;
}

AddressCheck CheckAddress(std::string_view address, std::string_view storeWebPageBase) {
  if (address.empty()) return Refuse("empty address");
  if (address.size() > kMaxAddressLength) return Refuse("address longer than 2048 characters");
  for (char c : address) {
    const auto u = static_cast<unsigned char>(c);
    // This message leaves the address out, so the control character is not carried into the error
    // text.
    if (u < 0x20 || u == 0x7f) return Refuse("control character in address");
    if (c == ' ') return Refuse("space in address: " + std::string(address));
    if (u >= 0x80) return Refuse("non-ASCII character in address (percent-encode it): " + std::string(address));
  }
  if (address.front() == '-') return Refuse("address starts with '-': " + std::string(address));

  // The first colon decides, so "localhost:80" yields the scheme "localhost" and is refused at the
  // end.
  const size_t colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0) return Refuse("address without a scheme: " + std::string(address));
  const std::string scheme = Lower(address.substr(0, colon));
  if (scheme == "market") return CheckMarket(address, address.substr(colon + 1), storeWebPageBase);
  if (scheme == "http" || scheme == "https") return CheckWeb(address);
  return Refuse("scheme '" + scheme + "' is not opened (only http, https and market): " + std::string(address));
}

}  // namespace engine
