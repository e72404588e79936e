#pragma once
// The garage's show cameras: one of a still three-quarter view and two cameras circling the
// stand (one each way), picked at random each time the garage opens.
namespace game {
void BuildGarageCameras();
}  // namespace game
