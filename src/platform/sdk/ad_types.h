#pragma once
// Values shared by the simulated primary ad network's calls: sizes, positions, errors,
// requests, paid values, rewards and response information.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine {

// Raised by an SDK call that cannot be carried out (a destroyed ad used again, an injected
// failure); callers catch it.
class AdSdkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class AdSize { Banner, SmartBanner, MediumRectangle };
// Width and height in density-independent pixels; the smart banner spans the screen (0 width).
struct AdSizeDims {
  int width;
  int height;
};
AdSizeDims DimensionsOf(AdSize size);
const char* AdSizeName(AdSize size);

// The seven screen positions, numbered as the network numbers them.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
// Any other number reads as Top, the network's default.
AdPosition AdPositionFromNumber(int number);

// A plain ad request: no targeting, no extras.
struct AdRequest {};

struct AdError {
  int code = 0;
  std::string message;
  const std::string& GetMessage() const { return message; }
};

struct LoadAdError : AdError {};

// Error codes the simulated network reports.
enum AdErrorCode : int {
  kAdErrorInternal = 0,
  kAdErrorInvalidRequest = 1,
  kAdErrorNetwork = 2,
  kAdErrorNoFill = 3,
  kAdErrorAlreadyShowing = 10,
  kAdErrorNotReady = 11,
  kAdErrorShowFailed = 12,
};

struct AdValue {
  int64_t value = 0;  // in micros of the currency
  std::string currencyCode;
};

struct Reward {
  std::string type;
  double amount = 0;
};

struct ResponseInfo {
  std::string responseId;
  std::string adapterClassName;
  std::string ToString() const;
};

// What the network's initialisation completion reports.
struct InitializationStatus {
  bool ready = true;
  std::string adapter;
  std::string description;
};

}  // namespace engine
