/*
 * Each frame, compares the object's forward direction with that of the last waypoint whose trigger
 * it entered, and sets the warning text, the shared wrongWay flag and the warning sound to match.
 * The trigger callback supplies the reference and Update judges it. The sound starts a frame later
 * through a coroutine but is stopped at once.
 */
#include "race/check_direction.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/saved_prefs.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "race/play.h"

namespace game {

namespace {
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kTooSmall = 1e-15f;
}  // namespace

const engine::ClassInfo& checkDirection::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<checkDirection>("checkDirection")
                                                      .Op("WarnNextFrame", &checkDirection::WarnNextFrame)
                                                      .Field("angle", &checkDirection::angle)
                                                      .Field("lastCheckPoint", &checkDirection::lastCheckPoint)
                                                      .Field("wrongWayText", &checkDirection::wrongWayText));
  return info;
}

float checkDirection::AngleBetween(const engine::Vector3& a, const engine::Vector3& b) {
  const float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
  // A zero vector has no direction, and dividing by its length would give NaN.
  if (d < kTooSmall) return 0.0f;
  // Rounding can push the cosine of near-parallel vectors just past 1, where acos returns NaN; the
  // clamp prevents that.
  return std::acos(engine::Mathf::Clamp(engine::Vector3::Dot(a, b) / d, -1.0f, 1.0f)) * kRadiansToDegrees;
}

int32_t checkDirection::WholeDegrees(float degrees) { return engine::Mathf::RoundToInt(degrees); }

void checkDirection::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().CompareTag("AIPoint")) lastCheckPoint = &other.gameObject();
}

void checkDirection::Update() {
  // Before the first waypoint there is nothing to compare with.
  if (!lastCheckPoint) return;
  // Uses the waypoint's own forward axis, not the line towards it, so the bike's distance and side
  // do not matter.
  angle = WholeDegrees(AngleBetween(lastCheckPoint->transform().forward(), transform().forward()));
  GameManager& state = GameManager::Instance();
  play* race = play::playScript;

  // Compared after rounding: 90.4 degrees becomes 90 and gives no warning, 90.6 becomes 91 and
  // does.
  if (angle > kWrongWayAbove) {
    if (missing_.Present(wrongWayText, *this, "wrongWayText")) wrongWayText->SetActive(true);
    state.wrongWay = true;
    // A new step every frame while the warning lasts; the is-playing test keeps the sound
    // from overlapping itself.
    StartCoroutine(WarnNextFrame());
  } else {
    if (missing_.Present(wrongWayText, *this, "wrongWayText")) wrongWayText->SetActive(false);
    // Stops the sound whatever the "Sounds" setting says, so one already playing ends even if the
    // setting was switched off meanwhile.
    if (race && missing_.Present(race->WrongSound, *this, "the race controller's WrongSound")) race->WrongSound->Stop();
    state.wrongWay = false;
  }
}

engine::Sequence checkDirection::WarnNextFrame() {
  co_await engine::NextFrame();
  // The setting silences only the sound; the text and the flag are handled in Update regardless.
  if (!SavedRules::IsOn("Sounds")) co_return;
  play* race = play::playScript;
  if (!race || !missing_.Present(race->WrongSound, *this, "the race controller's WrongSound")) co_return;
  if (!race->WrongSound->isPlaying()) race->WrongSound->Play();
}

}  // namespace game
