/*
 * Runs the garage as a small state machine whose state is the scene itself: the active one of the
 * four bike displays is the current bike, read back by ShownBike. The arrows step between
 * neighbouring displays and show the lock and buy button of an unowned bike, Buy trades coins for
 * an ownership key, and Update rereads those keys each frame to take locks and buttons away.
 * Leaving loads the previous scene in the build order, with static flags and the "thatbike"
 * preference carrying the choice across.
 */
#include "menus/garagescript.h"

#include <algorithm>

#include "core/saved_prefs.h"
#include "menus/garage_feedback.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/static_fields.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace game {

using engine::GameObject;
using engine::PlayerPrefs;

namespace {
// Registered under full names, since GarageReturnFlags looks a flag up as "garagescript." plus its
// name; a renamed entry would read there as clear.
const bool kStaticsRegistered =
    engine::StaticFieldRegistry::Register("garagescript.GoBack", &garagescript::GoBack) &&
    engine::StaticFieldRegistry::Register("garagescript.GoForward", &garagescript::GoForward) &&
    engine::StaticFieldRegistry::Register("garagescript.ComeBack", &garagescript::ComeBack);

// A setting of 1 plays at full volume and 0 is silent.
float VolumeOf(const char* key) { return std::clamp(static_cast<float>(PlayerPrefs::GetInt(key)), 0.0f, 1.0f); }
}  // namespace

const engine::ClassInfo& garagescript::StaticClass() {
  (void)kStaticsRegistered;
  // Invoke and CancelInvoke name EnableRightArrow, EnableLeftArrow and LeaveToPreviousScene as
  // text, so those strings and the operations registered here have to stay the same.
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<garagescript>("garagescript")
          .Op("rightarrow", &garagescript::rightarrow)
          .Op("leftarrow", &garagescript::leftarrow)
          .Op("select", &garagescript::select)
          .Op("back", &garagescript::back)
          .Op("backbtn", &garagescript::backbtn)
          .Op("buy100", &garagescript::buy100)
          .Op("buy250", &garagescript::buy250)
          .Op("buy400", &garagescript::buy400)
          .Op("necok", &garagescript::necok)
          .Op("watgcbtn", &garagescript::watgcbtn)
          .Op("watgcno", &garagescript::watgcno)
          .Op("watgcyes", &garagescript::watgcyes)
          .Op("rewarding", &garagescript::rewarding)
          .Op("failedad", &garagescript::failedad)
          .Op("noad", &garagescript::noad)
          .Op("nointernetok", &garagescript::nointernetok)
          .Op("watubbtn", &garagescript::watubbtn)
          .Op("watubno", &garagescript::watubno)
          .Op("watubyes", &garagescript::watubyes)
          .Op("reward", &garagescript::reward)
          .Op("EnableRightArrow", &garagescript::EnableRightArrow)
          .Op("EnableLeftArrow", &garagescript::EnableLeftArrow)
          .Op("LeaveToPreviousScene", &garagescript::LeaveToPreviousScene)
          .Property("ShownBike", [](const garagescript& g) { return std::to_string(g.ShownBike()); })
          .Field("bike1", &garagescript::bike1)
          .Field("bike2", &garagescript::bike2)
          .Field("bike3", &garagescript::bike3)
          .Field("bike4", &garagescript::bike4)
          .Field("rightarr", &garagescript::rightarr)
          .Field("leftarr", &garagescript::leftarr)
          .Field("l1", &garagescript::l1)
          .Field("l2", &garagescript::l2)
          .Field("l3", &garagescript::l3)
          .Field("b1", &garagescript::b1)
          .Field("b2", &garagescript::b2)
          .Field("b4", &garagescript::b4)
          .Field("l4", &garagescript::l4)
          .Field("bw", &garagescript::bw)
          .Field("BluePlayer", &garagescript::BluePlayer)
          .Field("bluemesh", &garagescript::bluemesh)
          .Field("NECpanel", &garagescript::NECpanel)
          .Field("cointext", &garagescript::cointext)
          .Field("BackBtn", &garagescript::BackBtn)
          .Field("SLCTButton", &garagescript::SLCTButton)
          .Field("watgc", &garagescript::watgc)
          .Field("BGM", &garagescript::BGM)
          .Field("arrowsound", &garagescript::arrowsound)
          .Field("buttonsound", &garagescript::buttonsound)
          .Field("StartEngineS", &garagescript::StartEngineS)
          .Field("watgcpanel", &garagescript::watgcpanel)
          .Field("watubpanel", &garagescript::watubpanel)
          .Field("nointernetconnected", &garagescript::nointernetconnected)
          .Field("noadavailable", &garagescript::noadavailable));
  return info;
}

bool garagescript::Have(const void* object, const char* name) {
  if (object) return true;
  // insert().second is true only for a new name, so a reference missing in Update is logged once
  // and not every frame.
  if (reported_.insert(name).second)
    engine::Debug::LogError("garagescript on " + gameObject().name() + ": " + name + " is missing");
  return false;
}

void garagescript::SetShown(GameObject* object, const char* name, bool shown) {
  if (Have(object, name)) object->SetActive(shown);
}

void garagescript::SetClickable(GameObject* object, const char* name, bool clickable) {
  if (!Have(object, name)) return;
  if (auto* s = object->GetComponent<engine::Selectable>())
    s->interactable = clickable;
  else if (reported_.insert(std::string(name) + " button").second)
    engine::Debug::LogError(std::string("garagescript: ") + name + " has no button");
}

GameObject* garagescript::Display(int bike) const {
  switch (bike) {
    case 1: return bike1;
    case 2: return bike2;
    case 3: return bike3;
    case 4: return bike4;
    default: return nullptr;
  }
}

bool garagescript::HaveDisplays() {
  // Every missing display is reported, not only the first.
  bool all = Have(bike1, "bike1");
  // Have stands left of &&, so it runs even when `all` is already false; swapped, the first
  // missing display would hide the others.
  all = Have(bike2, "bike2") && all;
  all = Have(bike3, "bike3") && all;
  all = Have(bike4, "bike4") && all;
  return all;
}

int garagescript::ShownBike() const {
  // The lowest number wins if two displays are active. The test is activeSelf, so a display counts
  // by its own switch even under an inactive parent.
  for (int n = 1; n <= 4; ++n)
    if (GameObject* d = Display(n); d && d->activeSelf()) return n;
  return 0;
}

void garagescript::Start() {
  SetClickable(BackBtn, "BackBtn", true);
  SetClickable(rightarr, "rightarr", true);
  SetClickable(leftarr, "leftarr", true);
  SetClickable(watgc, "watgc", true);
  SetClickable(SLCTButton, "SLCTButton", true);
  SetShown(bluemesh, "bluemesh", false);

  if (Have(BGM, "BGM")) BGM->volume = VolumeOf("Music");
  const float effects = VolumeOf("Sounds");
  if (Have(arrowsound, "arrowsound")) arrowsound->volume = effects;
  if (Have(buttonsound, "buttonsound")) buttonsound->volume = effects;
  if (Have(StartEngineS, "StartEngineS")) StartEngineS->volume = effects;
  if (BGM) {
    if (SavedRules::IsOn("Music"))
      BGM->Play();
    else
      BGM->Stop();
  }
  // Comes after the enabling above and overrides it: the left arrow stays unclickable until
  // rightarrow leaves bike 1.
  SetClickable(leftarr, "leftarr", false);

  // First run. A save that has "buy100" is taken as it is, even if it lacks another key.
  // Without "buy100" the ownership keys are stored as 0, but a bike a damaged save still
  // records as owned is never taken away.
  if (!PlayerPrefs::HasKey("thatbike")) PlayerPrefs::SetInt("thatbike", 1);
  if (!PlayerPrefs::HasKey("Coins")) PlayerPrefs::SetInt("Coins", 0);
  if (!PlayerPrefs::HasKey("buy100")) {
    for (const char* key : {"buy100", "buy250", "buy400", "buywatch"})
      if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, 0);
  }
}

void garagescript::Update() {
  // The left arrow's visibility is derived from bike 1 every frame, so the browsing steps only set
  // whether it can be clicked.
  if (bike1) SetShown(leftarr, "leftarr", !bike1->activeSelf());
  if (Have(cointext, "cointext")) cointext->text = std::to_string(PlayerPrefs::GetInt("Coins"));

  const bool owns2 = PlayerPrefs::GetInt("buy100") == 1;
  const bool owns3 = PlayerPrefs::GetInt("buy250") == 1;
  const bool owns4 = PlayerPrefs::GetInt("buy400") == 1;
  const bool watched = PlayerPrefs::GetInt("buywatch") == 1;
  // Ownership only hides things here; showing a lock and its buy button is up to the arrow steps,
  // which know which bike comes up. A purchase thus clears its lock on the next Update.
  if (owns2) SetShown(b1, "b1", false), SetShown(l1, "l1", false);
  if (owns3) SetShown(b2, "b2", false), SetShown(l2, "l2", false);
  // The bike of the watch-an-ad offer is bike 4: either way of getting it opens it.
  if (owns4 || watched) SetShown(b4, "b4", false), SetShown(l3, "l3", false);
  if (watched) SetShown(bw, "bw", false), SetShown(l4, "l4", false);
  if (owns2 && owns3 && owns4 && watched) SetShown(watgc, "watgc", false);
}

// The bool lives on the heap behind a shared pointer, so a callback that holds a copy can still
// read it after this object is freed.
void garagescript::OnDestroy() { *alive_ = false; }

// Blocks the arrow for half a second, so quick taps move one bike at a time; Invoke then calls the
// operation that opens it again.
void garagescript::DebounceArrow(GameObject* arrow, const char* name, const char* enableOperation) {
  SetClickable(arrow, name, false);
  Invoke(enableOperation, kArrowDebounceSeconds);
}

void garagescript::EnableRightArrow() { SetClickable(rightarr, "rightarr", true); }
void garagescript::EnableLeftArrow() { SetClickable(leftarr, "leftarr", true); }

// A step takes down what belongs to the current bike, then puts up the next. From bike 2 with
// "buy250" at 0, l1 and b1 go, bike3 comes up and l2 and b2 appear.
void garagescript::rightarrow() {
  garage_feedback::DeviceVibration();
  if (!HaveDisplays()) return;
  switch (ShownBike()) {
    case 1:
      // BluePlayer goes with bike 2: both steps that bring that bike up turn it on, and the steps
      // away turn it off.
      SetShown(BluePlayer, "BluePlayer", true);
      // Undoes the block set in Start or by the step back to bike 1; without it the arrow would
      // reappear but not respond.
      SetClickable(leftarr, "leftarr", true);
      DebounceArrow(rightarr, "rightarr", "EnableRightArrow");
      bike1->SetActive(false);
      bike2->SetActive(true);
      if (PlayerPrefs::GetInt("buy100") == 0) SetShown(l1, "l1", true), SetShown(b1, "b1", true);
      break;
    case 2:
      SetShown(BluePlayer, "BluePlayer", false);
      SetShown(l1, "l1", false);
      SetShown(b1, "b1", false);
      bike2->SetActive(false);
      bike3->SetActive(true);
      DebounceArrow(rightarr, "rightarr", "EnableRightArrow");
      if (PlayerPrefs::GetInt("buy250") == 0) SetShown(l2, "l2", true), SetShown(b2, "b2", true);
      break;
    case 3:
      SetShown(BluePlayer, "BluePlayer", false);
      SetShown(l2, "l2", false);
      SetShown(b2, "b2", false);
      bike3->SetActive(false);
      SetShown(rightarr, "rightarr", false);
      // The arrow is hidden on the last bike, yet its block still runs: after a return to bike 3
      // within the half second it is visible but not clickable until the timer ends.
      DebounceArrow(rightarr, "rightarr", "EnableRightArrow");
      bike4->SetActive(true);
      if (PlayerPrefs::GetInt("buy400") == 0 && PlayerPrefs::GetInt("buywatch") != 1)
        SetShown(l3, "l3", true), SetShown(b4, "b4", true);
      break;
    default:  // bike 4 is the last: the arrows never wrap
      break;
  }
}

// Mirrors rightarrow one bike down, and shows the right arrow again when stepping from bike 3 or
// 4.
void garagescript::leftarrow() {
  if (SavedRules::IsOn("VibrateMode")) engine::Debug::Log("Vibrating?");
  garage_feedback::DeviceVibration();
  if (!HaveDisplays()) return;
  switch (ShownBike()) {
    case 2:
      SetShown(BluePlayer, "BluePlayer", false);
      SetShown(l1, "l1", false);
      SetShown(b1, "b1", false);
      bike2->SetActive(false);
      bike1->SetActive(true);
      // No debounce: the arrow is hidden on bike 1 from the next frame on.
      SetClickable(leftarr, "leftarr", false);
      break;
    case 3:
      SetShown(BluePlayer, "BluePlayer", true);
      SetShown(l2, "l2", false);
      SetShown(rightarr, "rightarr", true);
      DebounceArrow(leftarr, "leftarr", "EnableLeftArrow");
      SetShown(b2, "b2", false);
      bike3->SetActive(false);
      bike2->SetActive(true);
      if (PlayerPrefs::GetInt("buy100") == 0) SetShown(l1, "l1", true), SetShown(b1, "b1", true);
      break;
    case 4:
      SetShown(BluePlayer, "BluePlayer", false);
      SetShown(l3, "l3", false);
      SetShown(b4, "b4", false);
      bike4->SetActive(false);
      SetShown(rightarr, "rightarr", true);
      DebounceArrow(leftarr, "leftarr", "EnableLeftArrow");
      bike3->SetActive(true);
      if (PlayerPrefs::GetInt("buy250") == 0) SetShown(l2, "l2", true), SetShown(b2, "b2", true);
      break;
    default:  // bike 1 is the first
      break;
  }
}

// Commits the shown bike and leaves after a short delay. The checks come first, so a failed one
// leaves flags, buttons and preferences untouched.
void garagescript::select() {
  // Without the displays the shown bike is unknown, and nothing is stored or left.
  if (!HaveDisplays()) return;
  const int shown = ShownBike();
  if (shown == 0) {
    engine::Debug::LogError("garagescript: no bike is shown, nothing to select");
    return;
  }
  GoForward = true;
  ComeBack = true;
  // Leaving: an arrow's pending re-enable must not open browsing again meanwhile.
  CancelInvoke("EnableRightArrow");
  CancelInvoke("EnableLeftArrow");
  // These controls stay locked through the half second before the scene changes, so a second press
  // on them cannot change the choice or start another exit.
  SetClickable(watgc, "watgc", false);
  SetClickable(BackBtn, "BackBtn", false);
  SetClickable(rightarr, "rightarr", false);
  SetClickable(leftarr, "leftarr", false);
  SetClickable(SLCTButton, "SLCTButton", false);

  // HaveDisplays passed above, so Display(n) is not null for 1 to 4. Only the chosen bike keeps
  // its Nitro child active: with bike 3 shown, those of 1, 2 and 4 go off.
  for (int n = 1; n <= 4; ++n) {
    engine::Transform* nitro = Display(n)->transform().Find("Nitro");
    if (nitro)
      nitro->gameObject().SetActive(n == shown);
    else if (reported_.insert("Nitro" + std::to_string(n)).second)
      engine::Debug::LogError("garagescript: bike" + std::to_string(n) + " has no Nitro child");
  }
  PlayerPrefs::SetInt("thatbike", shown);
  if (shown != 2) SetShown(bluemesh, "bluemesh", false);

  garage_feedback::Vibration();
  Invoke("LeaveToPreviousScene", kLeaveDelaySeconds);
}

// From build index 2 this loads scene 1. Index 0, or a negative one, has no predecessor, so the
// error is logged and the garage stays open.
void garagescript::LoadPreviousScene() {
  const int here = engine::SceneManager::GetActiveScene().buildIndex;
  if (here <= 0) {
    engine::Debug::LogError("garagescript: no scene stands before this one in the build list");
    return;
  }
  engine::SceneManager::LoadScene(here - 1);
}

void garagescript::LeaveToPreviousScene() { LoadPreviousScene(); }

// Leaves at once, with GoBack set before the load so that the next scene finds it; unlike select
// it stores no bike.
void garagescript::back() {
  garage_feedback::Vibration();
  SetClickable(watgc, "watgc", false);
  GoBack = true;
  LoadPreviousScene();
}

// Leaves as back does but sets no return flag, so the menu gets no panel request from this exit.
void garagescript::backbtn() {
  garage_feedback::Full();
  LoadPreviousScene();
}

// Order matters: the owned check precedes the spending, and the key is written only after
// SpendCoins returns true. A false result opens NECpanel and changes no ownership.
void garagescript::Buy(int price, const char* ownershipKey, GameObject* buyButton, const char* buyButtonName) {
  garage_feedback::Full();
  // Ownership is permanent: a bike already owned is never paid for twice.
  if (PlayerPrefs::GetInt(ownershipKey) == 1) return;
  if (!SavedRules::SpendCoins(price)) {
    SetShown(NECpanel, "NECpanel", true);
    return;
  }
  // The key goes straight after the coins, so a missing button cannot leave a paid bike unowned.
  PlayerPrefs::SetInt(ownershipKey, 1);
  SetShown(buyButton, buyButtonName, false);
}

// The numbers in these names are not the prices: buy100 costs 700 coins, buy250 1500 and buy400
// 2300.
void garagescript::buy100() { Buy(kBike2Price, "buy100", b1, "b1"); }
void garagescript::buy250() { Buy(kBike3Price, "buy250", b2, "b2"); }
void garagescript::buy400() { Buy(kBike4Price, "buy400", b4, "b4"); }
void garagescript::necok() { SetShown(NECpanel, "NECpanel", false); }

}  // namespace game
