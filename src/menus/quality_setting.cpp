/*
 * Maps the device's memory, and in the middle range its name, to a quality level, then applies and
 * stores it. A saved flag makes Start return early once this has been done.
 */
#include "menus/quality_setting.h"

#include "core/saved_prefs.h"
#include "platform/device/system_info.h"
#include "platform/render/render_settings.h"

namespace game {

namespace {
// Both limits are inclusive upper bounds: exactly 3072 is still low memory, and exactly 6144 is
// still the middle range.
constexpr int kLowMemoryMB = 3072;
constexpr int kHighMemoryMB = 6144;
}  // namespace

const engine::ClassInfo& QualitySetting::StaticClass() {
  // The memory read is a value, so it is listed as a read-only property.
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<QualitySetting>("QualitySetting")
                                                      .Property("ReturnMemory", [](const QualitySetting&) {
                                                        return std::to_string(engine::SystemInfo::systemMemorySize());
                                                      }));
  return info;
}

// For example, 2048 gives 0, 8192 gives 5, and 4096 gives 2, or 1 on the one named device. The
// name matters only between the limits and must match exactly, including case.
int QualitySetting::ChooseLevel(int memoryMB, const std::string& deviceName) {
  if (memoryMB <= kLowMemoryMB) return 0;
  if (memoryMB > kHighMemoryMB) return 5;
  return deviceName == "Galaxy M31" ? 1 : 2;
}

int QualitySetting::ReturnMemory() const { return engine::SystemInfo::systemMemorySize(); }

void QualitySetting::Start() {
  if (_SavedPrefs::GetQualityOnce() != 0) return;
  _SavedPrefs::SetQualityOnce(1);
  const int level = ChooseLevel(ReturnMemory(), engine::SystemInfo::deviceName());
  engine::QualitySettings::SetQualityLevel(level);
  engine::QualitySettings::SetShadows(engine::ShadowQuality::Disable);
  _SavedPrefs::SetQuality(level);
}

}  // namespace game
