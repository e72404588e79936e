/*
 * Runs small on and off cycles for texts, lights, fires, sirens and emitters with delayed calls
 * made by name. In most of them two methods call each other in turn: each applies its state and
 * then schedules the other, so a return before the Invoke ends the cycle. The police lights and
 * the siren also ask whether a race is running; outside a race they skip the effect but still
 * schedule the next step. The names passed to Invoke must match those registered with Op in
 * StaticClass.
 */
#include "effects/timed_toggles.h"

#include "core/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/render/particle_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_mesh.h"
#include "race/play.h"

namespace game {

using engine::Color;
using engine::GameObject;

namespace {
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

// Does not check for null, so callers go through Pair or Lights first and stop when those return
// false.
void Show(GameObject* o, bool on) { o->SetActive(on); }
}  // namespace

// The pointer is tested first because the second half reads levelStarted through it. With no race
// controller the answer is false.
bool RaceRunning() {
  return play::playScript && GameManager::Instance().RaceRunning(play::playScript->levelStarted);
}

const engine::ClassInfo& BlinkIt::StaticClass() {
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<BlinkIt>("BlinkIt").Op("Red", &BlinkIt::Red).Op("White", &BlinkIt::White));
  return info;
}
void BlinkIt::OnEnable() {
  CancelInvoke();  // a new cycle, not a second one beside the old
  // Called directly, so the text is red from the enable itself and not a second later.
  Red();
}
void BlinkIt::Red() {
  auto* text = gameObject().GetComponent<engine::TextMesh>();
  // Returning here skips the Invoke, so the blinking stops until the next enable calls Red again.
  if (!missing_.Present(text, *this, "its 3D text")) return;
  text->color = kRed;
  Invoke("White", 1.0f);
}
void BlinkIt::White() {
  auto* text = gameObject().GetComponent<engine::TextMesh>();
  if (!missing_.Present(text, *this, "its 3D text")) return;
  text->color = kWhite;
  Invoke("Red", 1.0f);
}

const engine::ClassInfo& BlinkWrong::StaticClass() {
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<BlinkWrong>("BlinkWrong").Op("Red", &BlinkWrong::Red).Op("White", &BlinkWrong::White));
  return info;
}
void BlinkWrong::OnEnable() {
  // Without this, an enable 0.4 s after a Red would leave that step's White due 0.6 s later,
  // cutting the new red second short and running two chains at once.
  CancelInvoke();
  Red();
}
void BlinkWrong::Red() {
  auto* text = gameObject().GetComponent<engine::Text>();
  if (!missing_.Present(text, *this, "its text")) return;
  text->color = kRed;
  Invoke("White", 1.0f);
}
void BlinkWrong::White() {
  auto* text = gameObject().GetComponent<engine::Text>();
  if (!missing_.Present(text, *this, "its text")) return;
  text->color = kWhite;
  Invoke("Red", 1.0f);
}

const engine::ClassInfo& FireOnOff::StaticClass() {
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<FireOnOff>("FireOnOff").Op("FireOn", &FireOnOff::FireOn).Op("FireOff", &FireOnOff::FireOff));
  return info;
}
// The cycle begins in Start and not on enable because FireOn itself activates the object; starting
// from an enable would add another chain on every 5 s round.
void FireOnOff::Start() { FireOn(); }
void FireOnOff::FireOn() {
  gameObject().SetActive(true);
  Invoke("FireOff", 2.0f);
}
void FireOnOff::FireOff() {
  gameObject().SetActive(false);
  Invoke("FireOn", 3.0f);
}

const engine::ClassInfo& LightOnOff::StaticClass() {
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<LightOnOff>("LightOnOff").Op("RedOn", &LightOnOff::RedOn).Op("BlueOn", &LightOnOff::BlueOn));
  return info;
}
// Sets both pointers before returning, so the callers may leave them uninitialised. Testing the
// second is enough, since a child 1 cannot exist without a child 0.
bool LightOnOff::Pair(GameObject*& first, GameObject*& second) {
  const auto& children = transform().children();
  first = children.size() > 0 ? &children[0]->gameObject() : nullptr;
  second = children.size() > 1 ? &children[1]->gameObject() : nullptr;
  return missing_.Present(second, *this, "its second light (child 1)");
}
void LightOnOff::Start() { RedOn(); }
void LightOnOff::RedOn() {
  GameObject *first, *second;
  if (!Pair(first, second)) return;
  Show(first, true);
  Show(second, false);
  // Each light has 0.8 s, so a full round takes 1.6 s.
  Invoke("BlueOn", 0.8f);
}
void LightOnOff::BlueOn() {
  GameObject *first, *second;
  if (!Pair(first, second)) return;
  Show(first, false);
  Show(second, true);
  Invoke("RedOn", 0.8f);
}

const engine::ClassInfo& PoliceLight::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<PoliceLight>("PoliceLight")
                                                      .Op("RedLight", &PoliceLight::RedLight)
                                                      .Op("BlueLight", &PoliceLight::BlueLight));
  return info;
}
// Looks the children up by name on each step. The second check is skipped when the first fails, so
// with both children gone only "RedLight" is reported.
bool PoliceLight::Lights(GameObject*& red, GameObject*& blue) {
  red = ChildNamed(&gameObject(), "RedLight");
  blue = ChildNamed(&gameObject(), "BlueLight");
  return missing_.Present(red, *this, "its child \"RedLight\"") && missing_.Present(blue, *this, "its child \"BlueLight\"");
}
void PoliceLight::Start() { RedLight(); }
void PoliceLight::RedLight() {
  if (RaceRunning()) {
    GameObject *red, *blue;
    if (!Lights(red, blue)) return;
    Show(red, true);
    Show(blue, false);
  }
  // Outside the race test on purpose: the two steps keep alternating while no race runs, the
  // lights stay as they were, and the flashing resumes within 0.5 s of the race doing so. A
  // missing child returns earlier and ends the chain.
  Invoke("BlueLight", 0.5f);
}
void PoliceLight::BlueLight() {
  if (RaceRunning()) {
    GameObject *red, *blue;
    if (!Lights(red, blue)) return;
    Show(red, false);
    Show(blue, true);
  }
  Invoke("RedLight", 0.5f);
}

const engine::ClassInfo& SirenPlay::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<SirenPlay>("SirenPlay")
                                                      .Op("SoundFirst", &SirenPlay::SoundFirst)
                                                      .Op("SoundSecond", &SirenPlay::SoundSecond));
  return info;
}
void SirenPlay::Start() { SoundFirst(); }
void SirenPlay::SoundFirst() {
  if (RaceRunning()) {
    auto* own = gameObject().GetComponent<engine::AudioSource>();
    if (!missing_.Present(own, *this, "its audio source")) return;
    own->Play();
  }
  Invoke("SoundSecond", 1.5f);
}
void SirenPlay::SoundSecond() {
  // Both sources are checked before either is touched, so the first siren is not stopped unless
  // the second can start. A missing "Siren2" child leaves second null and is reported the same way
  // as a child without a source.
  if (RaceRunning()) {
    auto* own = gameObject().GetComponent<engine::AudioSource>();
    GameObject* child = ChildNamed(&gameObject(), "Siren2");
    auto* second = child ? child->GetComponent<engine::AudioSource>() : nullptr;
    if (!missing_.Present(own, *this, "its audio source")) return;
    if (!missing_.Present(second, *this, "the audio source of its child \"Siren2\"")) return;
    own->Stop();
    second->Play();
  }
  // With the 1.5 s before this step, a full round takes 7.5 s.
  Invoke("SoundFirst", 6.0f);
}

const engine::ClassInfo& PlayNos::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<PlayNos>("PlayNos").Op("Play", &PlayNos::Play));
  return info;
}
// Fires at 2 s, 6 s, 10 s and so on. The repeat is set up once here, so Play schedules nothing and
// an early return in it does not end the cycle.
void PlayNos::Start() { InvokeRepeating("Play", 2.0f, 4.0f); }
void PlayNos::Play() {
  auto* emitter = gameObject().GetComponent<engine::ParticleSystem>();
  if (!missing_.Present(emitter, *this, "its particle emitter")) return;  // tried again next time
  emitter->Play();
}

const engine::ClassInfo& FalseThis::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<FalseThis>("FalseThis").Op("False", &FalseThis::False));
  return info;
}
// Timed from Start and not from each enable, so showing the object again later does not begin
// another 8 s count.
void FalseThis::Start() { Invoke("False", 8.0f); }
void FalseThis::False() { gameObject().SetActive(false); }

}  // namespace game
