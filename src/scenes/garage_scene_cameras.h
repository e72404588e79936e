#pragma once
// The garage's show cameras: one of a still three-quarter view and two cameras circling the
// stand (one each way), picked at random each time the garage opens.
namespace game {
// The turntable is framed for landscape: screens narrower than square widen the view so the
// bike stays whole on a phone held upright.
constexpr float kShowroomFitAspect = 1.0f;

void BuildGarageCameras();
}  // namespace game
