#pragma once
// Which addresses the game may hand to the system's opener, and in what form.
// Accepted: http and https addresses with a host, and the store's market addresses
// "market://details?id=<package>", which open as the store's web page for that package.
// Refused: everything else, control characters, spaces, non-ASCII bytes, a leading "-"
// (an opener would read it as an option), user names in the address, and overlong texts.
#include <string>
#include <string_view>

namespace engine {

struct AddressCheck {
  bool accepted = false;
  std::string launch;  // the normalised address to open, when accepted
  std::string error;   // why it was refused, when not
};

inline constexpr size_t kMaxAddressLength = 2048;

// storeWebPageBase: the store's web page address ending in "?id=", which a market address's
// package name is appended to.
AddressCheck CheckAddress(std::string_view address, std::string_view storeWebPageBase);

// A store package name: dot-separated parts of letters, digits and underscores.
bool IsPackageName(std::string_view name);

}  // namespace engine
