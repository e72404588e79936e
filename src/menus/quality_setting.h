#pragma once
// The first-run graphics quality choice, from the device's memory and name. Made once: later
// runs leave the quality level alone.
#include <string>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace game {

class QualitySetting : public engine::Component {
  ENGINE_COMPONENT(QualitySetting)

 public:
  // The quality level index for a device.
  static int ChooseLevel(int memoryMB, const std::string& deviceName);

  // The device's system memory in MB.
  int ReturnMemory() const;

  void Start() override;
};

}  // namespace game
