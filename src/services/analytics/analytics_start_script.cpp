/*
 * Registers the component's class record and, on start, initializes the SDK before sending the
 * design event "eventName" with 50.
 */
#include "services/analytics/analytics_start_script.h"

#include "platform/sdk/analytics_sdk.h"

namespace game {

const engine::ClassInfo& AnalyticsStartScript::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<AnalyticsStartScript>("AnalyticsStartScript");
  return info;
}

void AnalyticsStartScript::Start() {
  auto& sdk = engine::AnalyticsSdk::Instance();
  sdk.Initialize();
  sdk.AddDesignEvent("eventName", 50);
}

}  // namespace game
