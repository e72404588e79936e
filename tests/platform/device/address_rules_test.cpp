/*
 * Feeds tables of addresses to CheckAddress and checks both outcomes: an accepted address yields
 * the form to launch, a refused one an error and nothing to launch. Web addresses come back
 * normalised, while market addresses are rewritten onto the store base that the caller passes in.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/device/address_rules.h"

using namespace engine;

namespace {
constexpr const char* kStore = "https://play.google.com/store/apps/details?id=";

struct Accepted {
  std::string address;
  std::string launch;
};
// The address is a std::string and not a C string so that a row can hold an embedded NUL.
struct Refused {
  std::string address;
  std::string reason;  // a fragment of the error
};
}  // namespace

TEST(AddressRules, AcceptsWebAndStoreAddressesInNormalForm) {
  // The scheme and host are lowercased but the path and query keep their case, and a missing path
  // becomes "/". Shell characters are legal here and pass through unchanged.
  const Accepted cases[] = {
      {"https://example.com/privacy", "https://example.com/privacy"},
      {"http://example.com", "http://example.com/"},
      {"HTTPS://Example.COM/Path?q=A", "https://example.com/Path?q=A"},
      {"https://example.com/a;b$(touch${IFS}x)&c='d'", "https://example.com/a;b$(touch${IFS}x)&c='d'"},
      {"https://example.com:8443/x#frag", "https://example.com:8443/x#frag"},
      {"market://details?id=com.velko.bikerace", "https://play.google.com/store/apps/details?id=com.velko.bikerace"},
      {"MARKET://Details?id=com.other_app.game2", "https://play.google.com/store/apps/details?id=com.other_app.game2"},
      // An unset package name still opens the store page (which reports it as not found).
      {"market://details?id=", "https://play.google.com/store/apps/details?id="},
  };
  for (const auto& c : cases) {
    AddressCheck r = CheckAddress(c.address, kStore);
    EXPECT_TRUE(r.accepted) << c.address << ": " << r.error;
    EXPECT_EQ(r.launch, c.launch) << c.address;
  }
}

TEST(AddressRules, RefusesEverythingElseWithAReason) {
  // The NUL row gives its length: 20 characters of address plus the NUL make 21, where a plain
  // literal would stop before the NUL. The last row exceeds the limit by its 20-character prefix.
  const Refused cases[] = {
      {"", "empty"},
      {"-https://example.com", "'-'"},
      {"--help", "'-'"},
      {"https://example.com/a b", "space"},
      {"https://example.com/\n", "control"},
      {std::string("https://example.com/\0x", 21), "control"},
      {"https://example.com/\x7f", "control"},
      {"https://ex\xc3\xa4mple.com/", "non-ASCII"},
      {"file:///etc/passwd", "scheme 'file'"},
      {"javascript:alert(1)", "scheme 'javascript'"},
      {"ftp://example.com/x", "scheme 'ftp'"},
      {"intent://details#Intent;end", "scheme 'intent'"},
      {"example.com/page", "scheme"},
      {"://example.com", "scheme"},
      {"https://", "malformed"},
      {"https://user:pw@example.com/", "user name"},
      {"https://play.google.com@evil.example/", "user name"},
      {"market://search?q=bikes", "market://details?id=<package>"},
      {"market://details?id=com.x&referrer=y", "package"},
      {"market://details?id=com..x", "package"},
      {"market://details?id=1com.x", "package"},
      {"market://details?id=com.x/../y", "package"},
      {"https://example.com/" + std::string(kMaxAddressLength, 'a'), "longer"},
  };
  for (const auto& c : cases) {
    AddressCheck r = CheckAddress(c.address, kStore);
    EXPECT_FALSE(r.accepted) << c.address;
    // Matches only a fragment, so the wording around it may change.
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.address << " gave: " << r.error;
    // A caller that ignored the flag would still have no address to launch.
    EXPECT_TRUE(r.launch.empty());
  }
}

TEST(AddressRules, StoreBaseComesFromTheCaller) {
  AddressCheck r = CheckAddress("market://details?id=a.b", "https://store.test/app?id=");
  ASSERT_TRUE(r.accepted);
  EXPECT_EQ(r.launch, "https://store.test/app?id=a.b");
}
