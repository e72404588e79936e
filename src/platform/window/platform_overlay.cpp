/*
 * Turns the current state of the ad services into a flat list of coloured, labelled boxes and
 * routes touches and the back key to them. Nothing is kept between calls: Build reads the services
 * afresh, and PointerDown calls it again to hit-test the same layout. List order is paint order,
 * so hit-testing walks it backwards to meet the topmost box first. Sizes given in dp are
 * multiplied by a scale derived from the screen size.
 */
#include "platform/window/platform_overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/sdk/ad_placements.h"
#include "platform/sdk/banner_view.h"
#include "platform/sdk/full_screen_presenter.h"
#include "platform/sdk/primary_network.h"
#include "platform/window/save_problem_box.h"

namespace engine {

namespace {

FullScreenAdPresenter* Presenter() { return World::current().FindService<FullScreenAdPresenter>(); }
PrimaryAdNetwork* Primary() { return World::current().FindService<PrimaryAdNetwork>(); }

std::string Capitalised(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

void AddFullScreenAd(const FullScreenAdInfo& ad, float countdown, int w, int h, float dp, std::vector<OverlayBox>& out) {
  float W = static_cast<float>(w), H = static_cast<float>(h);
  OverlayBox back;
  back.name = "ad";
  back.rect = {0, 0, W, H};
  back.color = {0.06f, 0.07f, 0.1f, 0.97f};
  out.push_back(back);

  OverlayBox card;
  card.name = "ad.card";
  card.rect = {W * 0.2f, H * 0.3f, W * 0.6f, H * 0.4f};
  card.color = {0.93f, 0.55f, 0.12f, 1};
  card.text = Capitalised(ad.format);
  card.text += " ad";
  card.fontSize = static_cast<int>(std::lround(28 * dp));
  card.textColor = Color::white();
  out.push_back(card);

  OverlayBox from;
  from.name = "ad.source";
  // Covers the low-y strip of the card, from 0.3 to 0.42 of the height, and is pushed after it so
  // the small print shows over the card's fill.
  from.rect = {W * 0.2f, H * 0.3f, W * 0.6f, H * 0.12f};
  from.color = Color::clear();
  from.text = "from the ";
  from.text += ad.network;
  from.text += " network (";
  from.text += ad.unit;
  from.text += ")";
  from.fontSize = static_cast<int>(std::lround(12 * dp));
  from.textColor = {1, 1, 1, 0.85f};
  out.push_back(from);

  // Rounds up so that 1 stays until the time is really over. The small offset absorbs float error:
  // 2.00005 shows 2 rather than 3, and a countdown at or below zero gives 0.
  int seconds = static_cast<int>(std::ceil(std::max(0.0f, countdown) - 1e-4f));
  OverlayBox timer;
  timer.name = "ad.countdown";
  timer.rect = {16 * dp, H - 44 * dp, W * 0.5f, 32 * dp};
  timer.color = Color::clear();
  bool rewarded = ad.format == "rewarded";
  if (seconds > 0) {
    timer.text = rewarded ? "Reward in " : "Ad ends in ";
    timer.text += std::to_string(seconds);
    timer.text += " s";
  } else {
    timer.text = rewarded ? "Reward earned" : "Ad finished";
  }
  timer.fontSize = static_cast<int>(std::lround(16 * dp));
  timer.textColor = {1, 1, 1, 0.9f};
  timer.alignment = TextAnchor::MiddleLeft;
  out.push_back(timer);

  OverlayBox close;
  close.name = "ad.close";
  float size = 40 * dp;
  close.rect = {W - size - 12 * dp, H - size - 12 * dp, size, size};
  close.color = {1, 1, 1, 0.9f};
  close.text.assign(1, 'X');  // (a one-letter literal trips a false GCC 12 warning)
  close.fontSize = static_cast<int>(std::lround(20 * dp));
  close.textColor = {0.1f, 0.1f, 0.12f, 1};
  // The only box of the ad with an action; a touch elsewhere on the ad hits nothing and is
  // swallowed because the ad is modal.
  close.action = OverlayBox::Action::CloseAd;
  out.push_back(close);
}

void AddConsentForm(int w, int h, float dp, std::vector<OverlayBox>& out) {
  float W = static_cast<float>(w), H = static_cast<float>(h);
  OverlayBox shade;
  shade.name = "consent";
  shade.rect = {0, 0, W, H};
  shade.color = {0, 0, 0, 0.6f};
  out.push_back(shade);

  // Capped at nine tenths of the screen: at 800 pixels wide and a scale of 2, the width is
  // min(720, 840) = 720.
  float fw = std::min(W * 0.9f, 420 * dp), fh = std::min(H * 0.9f, 220 * dp);
  Rect form{(W - fw) * 0.5f, (H - fh) * 0.5f, fw, fh};
  OverlayBox panel;
  panel.name = "consent.form";
  panel.rect = form;
  panel.color = {0.97f, 0.97f, 0.97f, 1};
  panel.text = "This game asks for your consent to use your personal data to show you ads.";
  panel.fontSize = static_cast<int>(std::lround(15 * dp));
  panel.textColor = {0.1f, 0.1f, 0.12f, 1};
  panel.alignment = TextAnchor::UpperCenter;
  // The text starts 70 dp above the form's low edge, clearing the buttons (16 margin + 44 height)
  // by 10 dp, and ends 16 dp short of the other edge.
  panel.rect = {form.x + 16 * dp, form.y + 70 * dp, form.width - 32 * dp, form.height - 86 * dp};
  // A box has one rectangle for both fill and text, so the form takes two: an opaque card without
  // text over the whole form, then a clear one holding the text in its narrower area.
  OverlayBox card = panel;
  card.name = "consent.card";
  card.rect = form;
  card.text.clear();
  out.push_back(card);
  panel.color = Color::clear();
  out.push_back(panel);

  // Two buttons share the width left after three 16 dp gaps. A form 420 dp wide gives 186 each,
  // placed at 16 and 218, the second ending at 404.
  float bw = (form.width - 48 * dp) * 0.5f, bh = 44 * dp;
  OverlayBox yes;
  yes.name = "consent.yes";
  yes.rect = {form.x + 16 * dp + bw + 16 * dp, form.y + 16 * dp, bw, bh};
  yes.color = {0.16f, 0.45f, 0.85f, 1};
  yes.text = "Consent";
  yes.fontSize = static_cast<int>(std::lround(15 * dp));
  yes.action = OverlayBox::Action::ConsentGiven;
  out.push_back(yes);

  // Copied for the shared font size; the name, place, colours, text and action must all be
  // replaced, or a refusal would count as consent.
  OverlayBox no = yes;
  no.name = "consent.no";
  no.rect = {form.x + 16 * dp, form.y + 16 * dp, bw, bh};
  no.color = {0.85f, 0.86f, 0.88f, 1};
  no.text = "Do not consent";
  no.textColor = {0.1f, 0.1f, 0.12f, 1};
  no.action = OverlayBox::Action::ConsentRefused;
  out.push_back(no);
}

}  // namespace

float PlatformOverlay::DpScale(int screenWidth, int screenHeight) { return AdDpScale(screenWidth, screenHeight); }

// Boxes are added from the bottom layer up: banners, the full-screen ad, the consent form, then
// the save problem box.
std::vector<OverlayBox> PlatformOverlay::Build(int w, int h) {
  std::vector<OverlayBox> out;
  float dp = DpScale(w, h);
  if (PrimaryAdNetwork* primary = Primary()) {
    for (const auto& b : primary->banners()) {
      if (!b || !b->onScreen()) continue;
      OverlayBox box;
      box.name = "banner";
      box.rect = BannerScreenRect(*b, w, h);
      box.color = {0.98f, 0.98f, 0.98f, 1};
      box.text = "Ad  ";
      box.text += AdSizeName(b->size());
      // The label is also held to 45% of the banner's height, so a banner 20 pixels high gets 9
      // pixels even where 14 dp would be larger.
      box.fontSize = static_cast<int>(std::lround(std::min(14.0f * dp, box.rect.height * 0.45f)));
      box.textColor = {0.25f, 0.25f, 0.3f, 1};
      box.action = OverlayBox::Action::Banner;
      out.push_back(box);
    }
  }
  // Relies on current() being non-null whenever showing() is true.
  if (FullScreenAdPresenter* p = Presenter(); p && p->showing())
    AddFullScreenAd(*p->current(), p->Countdown(), w, h, dp, out);
  if (PrimaryAdNetwork* primary = Primary(); primary && primary->consentFormShowing()) AddConsentForm(w, h, dp, out);
  AddSaveProblemBox(w, h, dp, out);
  return out;
}

// Banners do not count here, so the game keeps its input around them.
bool PlatformOverlay::Modal() {
  FullScreenAdPresenter* p = Presenter();
  PrimaryAdNetwork* primary = Primary();
  return (p && p->showing()) || (primary && primary->consentFormShowing());
}

// Returns true when the overlay takes the touch. The width and height must be those used for
// drawing, or the rectangles tested will not match what is on screen.
bool PlatformOverlay::PointerDown(const Vector2& point, int w, int h) {
  std::vector<OverlayBox> boxes = Build(w, h);
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
    if (it->action == OverlayBox::Action::None || !it->rect.Contains(point)) continue;
    switch (it->action) {
      case OverlayBox::Action::CloseAd:
        if (FullScreenAdPresenter* p = Presenter()) p->Close();
        return true;
      case OverlayBox::Action::ConsentGiven:
        if (PrimaryAdNetwork* n = Primary()) n->AnswerConsentForm(true);
        return true;
      case OverlayBox::Action::ConsentRefused:
        if (PrimaryAdNetwork* n = Primary()) n->AnswerConsentForm(false);
        return true;
      case OverlayBox::Action::Banner:
        // Under a modal ad or form the banner itself does not react; the search goes on and the
        // final return swallows the touch.
        if (!Modal()) return true;  // a banner takes its own touches
        break;
      case OverlayBox::Action::None: break;
    }
  }
  return Modal();
}

// Closes a showing ad first, even if the consent form is up as well. The form alone swallows the
// key but stays open, since it needs an answer.
bool PlatformOverlay::BackKey() {
  if (FullScreenAdPresenter* p = Presenter(); p && p->showing()) {
    p->Close();
    return true;
  }
  return Modal();
}

}  // namespace engine
