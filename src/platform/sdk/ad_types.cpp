/*
 * Maps ad sizes and positions to dimensions, names and enum values, with a fallback for values out
 * of range, and formats response information as text.
 */
#include "platform/sdk/ad_types.h"

namespace engine {

AdSizeDims DimensionsOf(AdSize size) {
  switch (size) {
    case AdSize::Banner: return {320, 50};
    case AdSize::SmartBanner: return {0, 50};
    case AdSize::MediumRectangle: return {300, 250};
  }
  return {320, 50};
}

const char* AdSizeName(AdSize size) {
  switch (size) {
    case AdSize::Banner: return "banner";
    case AdSize::SmartBanner: return "smart banner";
    case AdSize::MediumRectangle: return "medium rectangle";
  }
  return "banner";
}

AdPosition AdPositionFromNumber(int number) {
  // The range is checked before the cast, so -1 or 7 gives Top.
  if (number < 0 || number > 6) return AdPosition::Top;
  return static_cast<AdPosition>(number);
}

std::string ResponseInfo::ToString() const {
  return "{ \"Response ID\": \"" + responseId + "\", \"Mediation Adapter Class Name\": \"" + adapterClassName + "\" }";
}

}  // namespace engine
