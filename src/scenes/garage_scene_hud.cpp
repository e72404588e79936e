#include "scenes/garage_scene_hud.h"

#include <string>
#include <vector>

#include "menus/back_key.h"
#include "menus/garagescript.h"
#include "platform/core/game_object.h"
#include "platform/device/application.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/ui_factory.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
namespace ui = engine::ui;

namespace {
constexpr Color kAccent{1.0f, 0.8f, 0.1f, 1.0f};
constexpr Color kLockShade{0.05f, 0.05f, 0.08f, 0.85f};
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kDialog{0.12f, 0.14f, 0.2f, 1.0f};
constexpr Color kBuy{0.2f, 0.7f, 0.25f, 1.0f};
constexpr Color kOffer{0.25f, 0.45f, 0.9f, 1.0f};

// The select button and the lock that covers it while the bike on show is not owned, from
// the bottom edge's centre.
constexpr Vector2 kBottom{0.5f, 0};
constexpr Vector2 kSelectAt{0, 75};
constexpr Vector2 kLockAt{0, 105};
constexpr Vector2 kLockSize{460, 170};
constexpr Vector2 kButtonSize{300, 76};

// The garage is laid out for a safe area this wide; narrower screens shrink it about the
// corners and edges.
constexpr float kFitWidth = 1160;

// Anchors an element to a corner or edge of the screen's safe area, `at` from there.
GameObject& Place(GameObject& o, Vector2 anchor, Vector2 at) {
  auto& rt = *o.GetComponent<engine::RectTransform>();
  rt.Set(anchor, anchor, at, rt.sizeDelta());
  o.AddComponent<engine::SafeAnchor>().fitWidth = kFitWidth;
  return o;
}

engine::Text& Label(const std::string& name, Transform& parent, const std::string& text, Vector2 at, Vector2 size,
                    int fontSize, const Color& colour = Color::white()) {
  return ui::CreateLabel(name, parent, text, at, size, fontSize, colour);
}

GameObject& Button(garagescript& g, const std::string& name, Transform& parent, const std::string& label, Vector2 at,
                   Vector2 size, const char* operation, const Color& colour = Color::white()) {
  engine::Button& b = ui::CreateButton(name, parent, label, at, size);
  if (auto* image = b.gameObject().GetComponent<engine::Image>()) image->color = colour;
  b.onClick.AddOperation(&g, operation);
  return b.gameObject();
}

// A lock over the select button, showing the price; it blocks the press below it.
GameObject& Lock(const std::string& name, Transform& parent, int price) {
  engine::Image& shade = ui::CreateImage(name, parent, kLockAt, kLockSize, kLockShade);
  Label("Price", shade.transform(), "LOCKED  -  " + std::to_string(price) + " COINS", {0, 50}, {440, 44}, 30, kAccent);
  shade.gameObject().SetActive(false);
  return Place(shade.gameObject(), kBottom, kLockAt);
}

GameObject& BuyButton(garagescript& g, const std::string& name, Transform& parent, int price, const char* operation) {
  GameObject& b = Button(g, name, parent, "BUY " + std::to_string(price), kSelectAt, kButtonSize, operation, kBuy);
  b.SetActive(false);
  return Place(b, kBottom, kSelectAt);
}

// A hidden full-screen panel that dims the garage behind a small dialog.
Transform& Dialog(const std::string& name, Transform& parent, const std::string& message, GameObject*& out) {
  GameObject& panel = ui::CreatePanel(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  panel.AddComponent<engine::Image>().color = kDim;
  engine::Image& box = ui::CreateImage("Box", panel.transform(), {0, 0}, {640, 300}, kDialog);
  Label("Message", box.transform(), message, {0, 60}, {600, 120}, 34);
  panel.SetActive(false);
  out = &panel;
  return box.transform();
}
}  // namespace

void BuildGarageHud(garagescript& g) {
  engine::Canvas& canvas = ui::CreateCanvas("Canvas");
  auto& scaler = canvas.gameObject().AddComponent<engine::CanvasScaler>();
  scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithShorterSide;
  scaler.referenceResolution = {1280, 720};
  Transform& c = canvas.transform();

  // The way back at the top left, the balance at the top right; both step below a banner.
  Place(Label("Title", c, "GARAGE", {}, {400, 80}, 60, kAccent).gameObject(), {0.5f, 1}, {0, -50});
  g.BackBtn = &Place(Button(g, "BackBtn", c, "BACK", {}, {170, 70}, "back"), {0, 1}, {100, -50});
  Place(Label("CoinsLabel", c, "COINS", {}, {120, 50}, 30, kAccent).gameObject(), {1, 1}, {-210, -50});
  g.cointext = &Label("cointext", c, "0", {}, {140, 50}, 36);
  Place(g.cointext->gameObject(), {1, 1}, {-80, -50});

  // The coin and bonus-bike offers at the bottom right, by the thumb.
  g.watgc = &Place(Button(g, "watgc", c, "WATCH AD  +50", {}, {260, 60}, "watgcbtn", kOffer), {1, 0}, {-150, 50});
  engine::Image& adLock = ui::CreateImage("l4", c, {}, {260, 90}, kLockShade);
  Label("Text", adLock.transform(), "BONUS BIKE", {0, 22}, {250, 36}, 24, kAccent);
  g.l4 = &Place(adLock.gameObject(), {1, 0}, {-150, 150});
  g.bw = &Place(Button(g, "bw", c, "UNLOCK BY AD", {}, {230, 44}, "watubbtn", kOffer), {1, 0}, {-150, 135});

  g.leftarr = &Place(Button(g, "leftarr", c, "<", {}, {110, 110}, "leftarrow"), {0, 0.5f}, {80, 0});
  g.rightarr = &Place(Button(g, "rightarr", c, ">", {}, {110, 110}, "rightarrow"), {1, 0.5f}, {-80, 0});

  g.SLCTButton = &Place(Button(g, "SLCTButton", c, "SELECT", {}, kButtonSize, "select", kAccent), kBottom, kSelectAt);
  // Drawn over the select button: an unowned bike is bought before it can be chosen.
  g.l1 = &Lock("l1", c, garagescript::kBike2Price);
  g.l2 = &Lock("l2", c, garagescript::kBike3Price);
  g.l3 = &Lock("l3", c, garagescript::kBike4Price);
  g.b1 = &BuyButton(g, "b1", c, garagescript::kBike2Price, "buy100");
  g.b2 = &BuyButton(g, "b2", c, garagescript::kBike3Price, "buy250");
  g.b4 = &BuyButton(g, "b4", c, garagescript::kBike4Price, "buy400");

  std::vector<engine::Button*> ways;  // the back key's, most modal first
  auto way = [&ways](GameObject& b) { ways.push_back(b.GetComponent<engine::Button>()); };
  Transform& nec = Dialog("NECpanel", c, "NOT ENOUGH COINS", g.NECpanel);
  way(Button(g, "OK", nec, "OK", {0, -80}, {200, 70}, "necok"));

  Transform& coins = Dialog("watgcpanel", c, "WATCH AN AD FOR 50 COINS?", g.watgcpanel);
  Button(g, "Yes", coins, "YES", {-120, -80}, {200, 70}, "watgcyes", kBuy);
  way(Button(g, "No", coins, "NO", {120, -80}, {200, 70}, "watgcno"));

  Transform& bike = Dialog("watubpanel", c, "WATCH AN AD TO UNLOCK THE BONUS BIKE?", g.watubpanel);
  GameObject& yes = Button(g, "Yes", bike, "YES", {-120, -80}, {200, 70}, "watubyes", kBuy);
  // The full-screen ad reports nothing back: the unlock is granted once the ad was asked
  // for, which needs the network.
  yes.GetComponent<engine::Button>()->onClick.AddListener([&g] {
    if (engine::Application::internetReachability() != engine::NetworkReachability::NotReachable) g.reward();
  });
  way(Button(g, "No", bike, "NO", {120, -80}, {200, 70}, "watubno"));

  Transform& offline = Dialog("nointernetconnected", c, "NO INTERNET CONNECTION", g.nointernetconnected);
  way(Button(g, "OK", offline, "OK", {0, -80}, {200, 70}, "nointernetok"));
  Transform& noAd = Dialog("noadavailable", c, "NO AD AVAILABLE", g.noadavailable);
  way(Button(g, "OK", noAd, "OK", {0, -80}, {200, 70}, "noad"));
  way(*g.BackBtn);
  canvas.gameObject().AddComponent<BackKey>().ways = std::move(ways);
}

}  // namespace game
