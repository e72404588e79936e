#pragma once
// Where the simulated networks' ads sit on screen, in screen pixels: the banners in their
// positions and the full-screen ad over everything. The window's overlay draws these boxes
// and the interface's layout and hit tests read them (through ScreenCover), so the three
// always agree. A banner that is wanted visible reserves its place while its ad loads, so the
// buttons beside it do not move when it arrives.
#include <vector>

#include "platform/render/rect.h"
#include "platform/sdk/ad_types.h"
#include "platform/ui/screen_cover.h"

namespace engine {

class BannerView;

// Density-independent pixels to screen pixels for ads (phones are about 360 dp on their
// shorter side).
float AdDpScale(int screenWidth, int screenHeight);
Rect BannerScreenRect(const BannerView& banner, int screenWidth, int screenHeight);
// Where a banner of that size sits at that position.
Rect PlacementRect(AdSize size, AdPosition position, int screenWidth, int screenHeight);
// The ads' boxes now (the ScreenCover source the networks register). Kept between asks (the
// layout asks at every pass) until NoteAdCoverChange or another screen size.
void AdCoverBoxes(int screenWidth, int screenHeight, std::vector<CoverBox>& out);
// Told by whatever changes where an ad sits or whether it shows: a banner made, loaded, shown,
// hidden, destroyed or released, the consent form or a full-screen ad put up or taken down,
// a network made or gone.
void NoteAdCoverChange();
// Registers AdCoverBoxes with the current World's ScreenCover (once is enough; repeats are harmless).
void RegisterAdCover();

}  // namespace engine
