#pragma once
// Internal to platform/physics: which pairs of bodies touch, and the events that follow from
// it. After each Bullet step the world hands the dispatcher's manifolds to gather(), together
// with the stops of the step's sweep (a fast ball stopped at a wall or a can touches it); compare()
// matches them against the pairs of the step before (one enter, one stay per step, one exit
// per pair, one trigger enter); deliver() calls the components of both objects. Nothing here
// runs inside Bullet, and nothing here adds or removes bodies.
#include "platform/core/ref.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

#include <cstdint>
#include <vector>

class btCollisionDispatcher;
class btPersistentManifold;

namespace tt::detail {

class Contacts {
 public:
  // The pairs of a body that leaves the world end now; each side that is not being destroyed
  // is owed an exit, delivered with the next step's events. Wakes what rested on it.
  void endPairsOf(Body* gone);
  // Bodies resting on `b` sleep; a changed shape under them must not leave them hanging.
  void wakePartners(const Body& b);

  // After a step: the pairs touching now, then the events against the step before. `swept`:
  // the step's stops (physics::World::sweptContacts()), each a pair that touches.
  void gather(btCollisionDispatcher& dispatcher, const std::vector<const btPersistentManifold*>& swept);
  void compare();
  // Calls OnCollisionEnter/Stay/Exit and OnTriggerEnter. The caller keeps bodies in Bullet
  // until it returns: the manifolds read here must stay valid.
  void deliver();

  // Whoever was owed an exit has gone with the scene, or is kept and no longer touches it.
  void forgetOwedExits() { pendingExits_.clear(); }

 private:
  // Pairs touching after the last step, sorted by key.
  struct Touch {
    uint64_t key;
    Body* a;
    Body* b;
    bool trigger;
  };
  // Pairs touching after this step.
  struct Current {
    uint64_t key;
    Body* a;
    Body* b;
    const btPersistentManifold* manifold;
    bool trigger;
    uint32_t order;  // place in the gathering: the first of a pair's manifolds is the one kept
  };
  enum class EventKind : uint8_t { Enter, Stay, Exit, TriggerEnter };
  struct Event {
    EventKind kind;
    Body* a;
    Body* b;
    const btPersistentManifold* manifold;  // null for an exit
  };
  // Exits owed because one side left the world (switched off or destroyed) between steps.
  struct PendingExit {
    Ref<GameObject> receiver;
    Ref<GameObject> other;
    Ref<Collider> otherCollider;
    Ref<Rigidbody> otherRigidbody;
  };

  bool wasTouching(uint64_t key) const;

  std::vector<Touch> touching_;
  std::vector<Current> current_;
  std::vector<Event> events_;
  std::vector<PendingExit> pendingExits_;
};

}  // namespace tt::detail
