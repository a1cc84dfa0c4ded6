#include "platform/physics/contacts.h"

#include "platform/physics/collision.h"

#include <algorithm>

namespace tt::detail {

namespace {

// A pair starts touching when a contact point is closer than this (m), or when the step pushed
// the two apart through one: Bullet resolves a hit as soon as the gap closes within the step, so
// a ball arriving 4 mm short of a wall bounces off it without ever coming closer. Once touching
// it stays so while Bullet keeps any point in its manifold (up to 2 cm apart), so a resting can
// that jitters by a fraction of a millimetre does not flicker between exit and enter.
constexpr btScalar kTouchDistance = 0.001f;

uint64_t pairKey(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

// What `self` is told about `other`; selfIs0: self is the manifold's first body.
Collision describe(const Body* self, const Body* other, const btPersistentManifold* m, bool selfIs0) {
  Collision c;
  c.gameObject = other->object;
  c.rigidbody = other->owner();
  c.relativeVelocity = toVec3(self->preVelocity - other->preVelocity);
  int child = -1;
  if (m) {
    const int k = std::min(m->getNumContacts(), Collision::kMaxContacts);
    for (int j = 0; j < k; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (j == 0) child = selfIs0 ? p.m_index1 : p.m_index0;
      ContactPoint& out = c.contacts[size_t(j)];
      out.point = toVec3((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
      // Bullet's normal points from the second body to the first.
      out.normal = toVec3(selfIs0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB);
      out.separation = p.getDistance();
    }
    c.contactCount = k;
  }
  c.collider = other->colliderOf(other->colliders.size() > 1 ? child : -1);
  return c;
}

template <class F>
void toComponents(GameObject* o, F&& f) {
  if (!o || o->destroyRequested()) return;
  auto& list = o->components();
  // Callbacks may add components; those hear from the next event on.
  const size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i].get();
    if (!c->destroyRequested() && c->isActiveAndEnabled()) f(*c);
  }
}

// Physics components never override the contact callbacks; any other component may.
bool listens(Body& b) {
  auto& list = b.object->components();
  if (list.size() != b.componentsSeen) {
    b.componentsSeen = list.size();
    b.listens = std::any_of(list.begin(), list.end(), [](const auto& c) {
      return !dynamic_cast<const Collider*>(c.get()) && !dynamic_cast<const Rigidbody*>(c.get());
    });
  }
  return b.listens;
}

int childOf(const btPersistentManifold* m, bool of0) {
  if (!m || m->getNumContacts() == 0) return -1;
  const btManifoldPoint& p = m->getContactPoint(0);
  return of0 ? p.m_index0 : p.m_index1;
}

}  // namespace

void Contacts::endPairsOf(Body* gone) {
  auto out = touching_.begin();
  for (auto& t : touching_) {
    if (t.a != gone && t.b != gone) {
      *out++ = t;
      continue;
    }
    Body* other = t.a == gone ? t.b : t.a;
    // A body asleep on a shelf that goes would otherwise hang in the air.
    if (other->kind == BodyKind::Dynamic && other->rb) other->rb->activate(true);
    if (t.trigger) continue;
    auto owe = [&](Body* receiver, Body* from) {
      if (receiver->object->destroyRequested()) return;
      PendingExit e;
      e.receiver = receiver->object;
      if (!from->object->destroyRequested()) {
        e.other = from->object;
        e.otherCollider = from->firstCollider();
        e.otherRigidbody = from->owner();
      }
      pendingExits_.push_back(std::move(e));
    };
    owe(other, gone);
    owe(gone, other);
  }
  touching_.erase(out, touching_.end());
}

void Contacts::wakePartners(const Body& b) {
  for (const Touch& t : touching_) {
    const Body* other = t.a == &b ? t.b : t.b == &b ? t.a : nullptr;
    if (other && other->kind == BodyKind::Dynamic && other->rb) other->rb->activate(true);
  }
}

void Contacts::gather(btCollisionDispatcher& dispatcher, const std::vector<const btPersistentManifold*>& swept) {
  current_.clear();
  const int n = dispatcher.getNumManifolds();
  const int stops = int(swept.size());
  // The sweep's stops first: in the step of the hit they tell where it happened. Bullet's
  // manifolds were found before the bodies moved, and its contacts ahead of a swept body
  // (among them too) sit at the body's centre.
  for (int i = 0; i < stops + n; ++i) {
    const btPersistentManifold* m = i < stops ? swept[size_t(i)] : dispatcher.getManifoldByIndexInternal(i - stops);
    const int k = m->getNumContacts();
    if (k == 0) continue;
    auto* a = static_cast<Body*>(m->getBody0()->getUserPointer());
    auto* b = static_cast<Body*>(m->getBody1()->getUserPointer());
    // Asked to be destroyed: out of every pair from now on.
    if (a->object->destroyRequested() || b->object->destroyRequested()) continue;
    // A trigger riding with a body overlaps that body's own shapes.
    if (a->rigidbody && a->rigidbody == b->rigidbody) continue;
    const uint64_t key = pairKey(a->id, b->id);
    bool touch = false;
    for (int j = 0; j < k && !touch; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      touch = p.getDistance() < kTouchDistance || p.getAppliedImpulse() > 0;
    }
    if (!touch && !wasTouching(key)) continue;
    current_.push_back({key, a, b, m, !a->solid() || !b->solid(), uint32_t(current_.size())});
  }
  // Compound shapes make one manifold per pair of children: one entry per pair of bodies. The
  // order of gathering breaks ties, as a stable sort would, without the buffer a stable sort
  // allocates every step.
  std::sort(current_.begin(), current_.end(), [](const Current& x, const Current& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  });
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const Current& x, const Current& y) { return x.key == y.key; }),
                 current_.end());
}

bool Contacts::wasTouching(uint64_t key) const {
  auto it = std::lower_bound(touching_.begin(), touching_.end(), key,
                             [](const Touch& t, uint64_t k) { return t.key < k; });
  return it != touching_.end() && it->key == key;
}

void Contacts::compare() {
  events_.clear();
  size_t i = 0, j = 0;
  while (i < touching_.size() || j < current_.size()) {
    if (j == current_.size() || (i < touching_.size() && touching_[i].key < current_[j].key)) {
      const Touch& t = touching_[i++];
      if (!t.trigger) events_.push_back({EventKind::Exit, t.a, t.b, nullptr});
    } else if (i == touching_.size() || current_[j].key < touching_[i].key) {
      const Current& c = current_[j++];
      events_.push_back({c.trigger ? EventKind::TriggerEnter : EventKind::Enter, c.a, c.b, c.manifold});
    } else {
      const Current& c = current_[j++];
      ++i;
      // Most pairs are cans resting on shelves with nobody listening on either side.
      if (!c.trigger && (listens(*c.a) || listens(*c.b)))
        events_.push_back({EventKind::Stay, c.a, c.b, c.manifold});
    }
  }
  touching_.clear();
  for (const Current& c : current_) touching_.push_back({c.key, c.a, c.b, c.trigger});
}

void Contacts::deliver() {
  if (!pendingExits_.empty()) {
    std::vector<PendingExit> owed;
    owed.swap(pendingExits_);
    for (auto& e : owed) {
      Collision c;
      c.gameObject = e.other.get();
      c.collider = e.otherCollider.get();
      c.rigidbody = e.otherRigidbody.get();
      toComponents(e.receiver.get(), [&](Component& comp) { comp.OnCollisionExit(c); });
    }
  }
  for (const Event& e : events_) {
    const bool toA = listens(*e.a), toB = listens(*e.b);
    if (!toA && !toB) continue;
    switch (e.kind) {
      case EventKind::Enter:
      case EventKind::Stay:
      case EventKind::Exit: {
        auto call = [&](Component& comp, const Collision& c) {
          if (e.kind == EventKind::Enter) comp.OnCollisionEnter(c);
          else if (e.kind == EventKind::Stay) comp.OnCollisionStay(c);
          else comp.OnCollisionExit(c);
        };
        if (toA) {
          const Collision ca = describe(e.a, e.b, e.manifold, true);
          toComponents(e.a->object, [&](Component& comp) { call(comp, ca); });
        }
        if (toB) {
          const Collision cb = describe(e.b, e.a, e.manifold, false);
          toComponents(e.b->object, [&](Component& comp) { call(comp, cb); });
        }
        break;
      }
      case EventKind::TriggerEnter: {
        const int childA = e.a->colliders.size() > 1 ? childOf(e.manifold, true) : -1;
        const int childB = e.b->colliders.size() > 1 ? childOf(e.manifold, false) : -1;
        if (Collider* other = e.b->colliderOf(childB); other && toA)
          toComponents(e.a->object, [&](Component& comp) { comp.OnTriggerEnter(*other); });
        if (Collider* other = e.a->colliderOf(childA); other && toB)
          toComponents(e.b->object, [&](Component& comp) { comp.OnTriggerEnter(*other); });
        break;
      }
    }
  }
}

}  // namespace tt::detail

namespace tt {

Transform* Collision::transform() const { return gameObject ? &gameObject->transform() : nullptr; }
bool Collision::compareTag(const std::string& tag) const { return gameObject && gameObject->tag == tag; }

}  // namespace tt
