#pragma once
// What the rider animation needs of the game's kick state, without knowing the game: the
// game's kick handler implements this, and the rider component's clip-end events call it.
namespace engine {

class Transform;

class RiderKickHandler {
 public:
  virtual ~RiderKickHandler() = default;
  // The end of a kick clip: the kicking flag of that side is cleared.
  virtual void EndLeftKick() = 0;
  virtual void EndRightKick() = 0;
  // The foot targets to put back as IK targets once the kick is over.
  virtual Transform* LeftFootRest() const = 0;
  virtual Transform* RightFootRest() const = 0;
};

}  // namespace engine
