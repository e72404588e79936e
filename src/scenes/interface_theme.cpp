#include "scenes/interface_theme.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace game {

namespace {

using engine::Color;

constexpr Color kPrimary{0.98f, 0.62f, 0.1f, 1.0f};    // the one thing to press next
constexpr Color kSecondary{0.2f, 0.42f, 0.9f, 1.0f};
constexpr Color kCard{0.1f, 0.12f, 0.18f, 1.0f};
constexpr Color kShadow{0.0f, 0.0f, 0.0f, 0.35f};
constexpr Color kTextShadow{0.0f, 0.0f, 0.0f, 0.6f};
constexpr float kCardRadius = 18;

// Font Awesome code points, as UTF-8.
const std::map<std::string, std::string>& Icons() {
  static const std::map<std::string, std::string> icons = {
      {"PLAY", "\xef\x81\x8b"},           // play
      {"GARAGE", "\xef\x88\x9c"},         // motorcycle
      {"SETTINGS", "\xef\x80\x93"},       // cog
      {"QUIT", "\xef\x80\x91"},           // power off
      {"PRIVACY", "\xef\x84\xb2"},        // shield
      {"RATE US", "\xef\x80\x85"},        // star
      {"DAILY REWARD", "\xef\x81\xab"},   // gift
      {"FREE COINS", "\xef\x80\xbd"},     // video camera: an ad pays them
      {"BACK", "\xef\x81\x93"},           // chevron left
      {"RESET", "\xef\x80\xa1"},          // refresh
      {"RESUME", "\xef\x81\x8b"},         // play
      {"RESTART", "\xef\x80\x9e"},        // repeat
      {"MENU", "\xef\x80\x95"},           // home
      {"NEXT", "\xef\x81\x8e"},           // forward
      {"NEXT LEVEL", "\xef\x81\x8e"},     // forward
      {"PLAY AGAIN", "\xef\x80\x9e"},     // repeat
      {"RETRY", "\xef\x80\x9e"},          // repeat
      {"SELECT", "\xef\x80\x8c"},         // check
      {"MORE GAMES", "\xef\x80\x8a"},     // th (a grid of apps)
  };
  return icons;
}
const char* kPauseIcon = "\xef\x81\x8c";
const char* kEyeIcon = "\xef\x81\xae";
const char* kLeftIcon = "\xef\x81\x93";
const char* kRightIcon = "\xef\x81\x94";

bool IsPlainWhite(const Color& c) { return c.r > 0.99f && c.g > 0.99f && c.b > 0.99f && c.a > 0.99f; }
bool IsPrimary(const std::string& label) {
  return label == "PLAY" || label == "SELECT" || label == "RESUME" || label == "NEXT" || label == "BUY";
}
bool Stretches(const engine::RectTransform& rt) {
  return rt.anchorMin().x <= 0 && rt.anchorMin().y <= 0 && rt.anchorMax().x >= 1 && rt.anchorMax().y >= 1;
}

engine::Text* Label(engine::GameObject& button) {
  engine::Transform* child = button.transform().Find("Text");
  return child ? child->gameObject().GetComponent<engine::Text>() : nullptr;
}

// The label's words with the icon in front; the race's single-symbol controls become icons.
std::string WithIcon(const std::string& name, const std::string& text) {
  if (name == "LookBack") return std::string(kEyeIcon) + " " + text;
  if (text == "II") return kPauseIcon;
  if (text == "<") return kLeftIcon;
  if (text == ">") return kRightIcon;
  auto it = Icons().find(text);
  return it == Icons().end() ? text : it->second + "  " + text;
}

float ShortSide(const engine::Image& image) {
  const engine::RectTransform* rt = image.rectTransform();
  return rt ? std::min(rt->rect().width, rt->rect().height) : 40;
}

// Anything a finger presses: rounded, its label bold and white, an icon where one fits.
void StyleControl(engine::GameObject& o, engine::Image* image, bool plainIsPrimary) {
  engine::Text* label = Label(o);
  std::string text = label ? label->text : "";
  if (image && !image->sprite) {
    image->cornerRadius = std::clamp(ShortSide(*image) * 0.28f, 6.0f, 28.0f);
    if (IsPlainWhite(image->color)) image->color = plainIsPrimary && IsPrimary(text) ? kPrimary : kSecondary;
    // Controls over the race keep their see-through look; solid ones stand off the screen.
    if (image->color.a > 0.9f) image->shadowColor = kShadow;
  }
  if (label) {
    label->font = kInterfaceFont;
    label->fontStyle = engine::FontStyle::Bold;
    if (label->color.r < 0.05f && label->color.g < 0.05f && label->color.b < 0.05f) label->color = Color::white();
    label->text = WithIcon(o.name(), text);
  }
}

void StyleButton(engine::Button& button) {
  StyleControl(button.gameObject(), dynamic_cast<engine::Image*>(button.tintTarget()), true);
  // Pressed darkens; disabled greys out but stays readable.
  button.colors.pressedColor = {0.72f, 0.72f, 0.72f, 1.0f};
  button.colors.disabledColor = {0.55f, 0.55f, 0.6f, 0.85f};
}

void StyleCard(engine::Image& image) {
  const engine::RectTransform* rt = image.rectTransform();
  if (!rt || image.sprite || image.gameObject().GetComponent<engine::Selectable>()) return;
  if (image.gameObject().transform().childCount() == 0) return;  // a bar, a swatch, an icon
  if (Stretches(*rt)) return;                                      // a dimmer over the screen
  // A control without a button of its own (the race's touch pads): a labelled small image.
  if (Label(image.gameObject()) && ShortSide(image) < 200 && image.cornerRadius <= 0) {
    StyleControl(image.gameObject(), &image, false);
    return;
  }
  if (image.color.a < 0.5f) return;  // a light tint, meant to show through
  bool panel = rt->rect().width >= 200 && rt->rect().height >= 200;
  if (image.cornerRadius <= 0)  // a shape its builder chose (a disc, a capsule) stays
    image.cornerRadius = panel ? kCardRadius : std::clamp(ShortSide(image) * 0.2f, 6.0f, kCardRadius);
  // A panel is opaque, so what lies behind never shows through its text; the race's small
  // read-outs stay see-through over the road.
  if (panel) image.color.a = 1.0f;
  if (image.color.r > 0.9f && image.color.g > 0.9f && image.color.b > 0.9f) image.color = kCard;
  if (panel) {
    image.shadowColor = kShadow;
    image.shadowOffset = {0, -6};
  }
}

void StyleText(engine::Text& text) {
  if (text.gameObject().name() == "Text" && text.transform().parent() &&
      text.transform().parent()->gameObject().GetComponent<engine::Button>())
    return;  // button labels are styled with their button
  // Captions and read-outs sit over the 3D view as often as over a panel: a soft shadow keeps
  // light letters readable over a bright sky or a white road line.
  if (text.shadowColor.a <= 0) {
    text.shadowColor = kTextShadow;
    float drop = text.fontSize >= 56 ? 3.0f : 2.0f;
    text.shadowOffset = {drop, -drop};
  }
  if (text.font != "DejaVuSans") return;  // a face chosen on purpose stays
  text.font = text.fontSize >= 56 ? kDisplayFont : kInterfaceFont;
  if (text.fontSize >= 56) text.fontStyle = engine::FontStyle::Bold;
}

}  // namespace

void ApplyInterfaceTheme(engine::Scene& scene) {
  for (engine::GameObject* root : scene.rootObjects()) {
    for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true)) StyleButton(*b);
    for (engine::Image* i : root->GetComponentsInChildren<engine::Image>(true)) StyleCard(*i);
    for (engine::Text* t : root->GetComponentsInChildren<engine::Text>(true)) StyleText(*t);
  }
}

}  // namespace game
