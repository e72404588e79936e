#pragma once
// The alternative race scene's set: a road round the riders' loop with its lines and a start
// gantry, trees round the field, a meadow sky, and a camera in the loop's middle that follows
// the leading bike round as a trackside camera would.
namespace engine {
class GameObject;
}
namespace game {
void BuildGameplayAltSet(engine::GameObject& camera, engine::GameObject& followed);
}  // namespace game
