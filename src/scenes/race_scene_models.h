#pragma once
// Models of the race scene: the bikes and riders from the generated models under
// assets/models/ (with boxes standing in, and an error line, when a model cannot be read),
// shapes for the finish gate, and the mini-map markers.
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace game {

// Unit shapes, scaled by a part's size; the torus is a thin ring one unit across.
enum class ModelShape { Box, Sphere, Cylinder, Capsule, Torus };

// A coloured shape of `size` centred at `localPosition` under `parent` (rotated by the
// Euler angles given, in degrees).
engine::GameObject& ModelPart(engine::GameObject& parent, const std::string& name, ModelShape shape,
                              const engine::Vector3& size, const engine::Vector3& localPosition,
                              const engine::Color& colour, const engine::Vector3& euler = {});

// The bike models in garage order: a sport bike, a naked street bike, a dirt bike and a
// cruiser. Each file holds "Model" with "Frame", "RearWheel" and "Handlebar" (the fork and
// "FrontWheel" under it) and the markers "Headlight", "Taillight" and "ExhaustTip".
inline constexpr int kBikeModelCount = 4;
const char* BikeModelFile(int model);
const char* RiderModelFile();
// The nodes the game and its scenes look up in each model.
const std::vector<std::string>& BikeModelNodes();
const std::vector<std::string>& RiderModelNodes();

// Which copy of a model a scene builds: the full one, or the light one ("_mid.glb": the same
// nodes with half the triangles) the race builds at the lowest quality level, where the view
// is small and its calling thread's triangle work sets the frame time. The far stand-ins
// ("_far.glb") are the same for both.
enum class ModelCopy { Full, Light };
// The copy a race built now uses for its bikes and riders.
ModelCopy RaceModelCopy();
// The file of that copy of a model ("bike_sport.glb" or "bike_sport_mid.glb").
std::string ModelCopyFile(const std::string& file, ModelCopy copy);

// Bike `model` (0 to 3, wrapped) in the given paint under `parent` ("Model" and its parts),
// its wheels spinning as it rolls and a soft contact shadow under it. Returns the handlebar,
// which turns with the steering.
engine::GameObject& BuildBikeModel(engine::GameObject& parent, int model, const engine::Color& paint,
                                   ModelCopy copy = ModelCopy::Full);
engine::GameObject& BuildBikeModel(engine::GameObject& parent, const engine::Color& paint);
// A white number board with `number` on it over the rear wheel of a bike built by
// BuildBikeModel, read from behind (where a rival is mostly seen from).
void AddRaceNumber(engine::GameObject& bike, const std::string& number);
// A seated rider under `parent`: body, head with helmet, arms, hands, legs and boots, the
// suit in the given colour.
void BuildRiderModel(engine::GameObject& parent, const engine::Color& suit, ModelCopy copy = ModelCopy::Full);
// A flat square of 1 x 1 (before its scale) high above its parent, seen only by the
// mini-map cameras.
engine::GameObject& BuildMapMarker(engine::GameObject& parent, const engine::Color& colour,
                                   const std::string& name = "Icon");

}  // namespace game
