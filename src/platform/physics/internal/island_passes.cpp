#include "platform/physics/internal/island_passes.h"

#include "platform/physics/internal/simulation.h"

namespace engine::physics_internal {

// Bullet numbers the objects that take part in islands in the world's order, then unites
// the numbers of objects whose bounds overlap. Still and kinematic objects take no number;
// each pass gives every object the same fresh companion and hit fraction.
void MovingIslands::updateActivationState(btCollisionWorld* collisionWorld, btDispatcher* dispatcher) {
  fullPass_ = settledAt_ != world_.changes();
  if (fullPass_) {
    btSimulationIslandManager::updateActivationState(collisionWorld, dispatcher);
    return;
  }
  int index = 0;
  for (btCollisionObject* o : world_.MoversInWorldOrder()) {
    if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
    o->setCompanionId(-1);
    o->setHitFraction(btScalar(1));
  }
  initUnionFind(index);
  findUnions(dispatcher, collisionWorld);
}

// Each numbered object gets its island, and its number the object's place in the world;
// the others are marked as in no island.
void MovingIslands::storeIslandActivationState(btCollisionWorld* collisionWorld) {
  if (fullPass_) {
    btSimulationIslandManager::storeIslandActivationState(collisionWorld);
    settledAt_ = world_.changes();
    fullPass_ = false;
    return;
  }
  int index = 0;
  for (btCollisionObject* o : world_.MoversInWorldOrder()) {
    if (!o->isStaticOrKinematicObject()) {
      o->setIslandTag(getUnionFind().find(index));
      getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
      o->setCompanionId(-1);
      ++index;
    } else {
      o->setIslandTag(-1);
      o->setCompanionId(-2);
    }
  }
}

}  // namespace engine::physics_internal
