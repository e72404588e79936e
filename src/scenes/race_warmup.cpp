/*
 * Fills shared caches by calling their accessors and dropping the results. The component runs one
 * step per update, while WarmUpRaceAssets runs the same three steps back to back.
 */
#include "scenes/race_warmup.h"

#include "platform/render/model_asset.h"
#include "scenes/race_scene_models.h"
#include "scenes/track_assets.h"
#include "scenes/track_builder.h"
#include "scenes/track_visuals.h"

namespace game {

namespace {

void LoadTracks() { TrackAssets(); }

void MakeTrackPieces() {
  // A failed load gives a null set, so no pieces are prepared and the model step still runs.
  if (auto set = TrackAssets()) PrepareTrackPieces(*set, TrackAssetMeshes());
}

void LoadModels() {
  // The garage's full models, and the copies the race builds at the level chosen now.
  for (int model = 0; model < kBikeModelCount; ++model) {
    engine::SharedModel(BikeModelFile(model));
    engine::SharedModel(ModelCopyFile(BikeModelFile(model), RaceModelCopy()));
  }
  engine::SharedModel(RiderModelFile());
  engine::SharedModel(ModelCopyFile(RiderModelFile(), RaceModelCopy()));
  engine::SharedModel(kPropsModel);
}

}  // namespace

const engine::ClassInfo& RaceWarmup::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<RaceWarmup>("RaceWarmup");
  return info;
}

void RaceWarmup::Update() {
  switch (step_) {
    case 0: LoadTracks(); break;
    case 1: MakeTrackPieces(); break;
    case 2: LoadModels(); break;
    // After step 2 the counter reaches 3, which equals kSteps, so done() turns true and further
    // updates change nothing.
    default: return;
  }
  ++step_;
}

void WarmUpRaceAssets() {
  LoadTracks();
  MakeTrackPieces();
  LoadModels();
}

}  // namespace game
