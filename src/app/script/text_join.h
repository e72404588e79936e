#pragma once
// Builds a message from pieces in one buffer. (Chains of "text" + std::string(...) also trip a
// false -Wrestrict warning of GCC 12 at -O3.)
#include <string>
#include <string_view>

namespace app::script {

template <typename... Parts>
std::string Join(const Parts&... parts) {
  std::string out;
  (out.append(std::string_view(parts)), ...);
  return out;
}

}  // namespace app::script
