/*
 * Joins the device settings' store page base with the encoded bundle id and opens the result as a
 * URL.
 */
#include "platform/device/application.h"
#include "platform/device/device_service.h"
#include "services/promo/icon_ad.h"

namespace game {

std::string IconAd::StorePageAddress() const {
  return engine::DeviceService::Instance().settings().storeWebPageBase + PercentEncode(bundle_id);
}

void IconAd::CallIcon() const { engine::Application::OpenURL(StorePageAddress()); }

}  // namespace game
