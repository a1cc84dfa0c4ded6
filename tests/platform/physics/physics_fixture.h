#pragma once
// A small headless world for the physics tests: frames run through the real frame loop, one
// fixed step per frame unless a test changes the frame step, and a few ready-made bodies.
#include "platform/app/frame_loop.h"
#include "platform/app/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register.h"
#include "platform/physics/rigidbody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tt::test {

// Writes every contact and trigger callback as "label.Kind:other@step".
class ContactProbe : public Component {
 public:
  std::string label;
  std::vector<std::string>* log = nullptr;
  // Set by the test: destroy this object from inside its next stay callback.
  bool destroySelfOnStay = false;

  void OnCollisionEnter(const Collision& c) override { note("Enter", c.gameObject); }
  void OnCollisionStay(const Collision& c) override {
    note("Stay", c.gameObject);
    if (destroySelfOnStay) {
      destroySelfOnStay = false;
      gameObject().engine().destroy(&gameObject());
    }
  }
  void OnCollisionExit(const Collision& c) override { note("Exit", c.gameObject); }
  void OnTriggerEnter(Collider& other) override { note("Trigger", &other.gameObject()); }

 private:
  void note(const char* kind, GameObject* other) {
    const long long step = gameObject().engine().subsystem<PhysicsWorld>().stepCount();
    log->push_back(label + "." + kind + ":" + (other ? other->name : "(gone)") + "@" +
                   std::to_string(step));
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerPhysicsComponents(Registry::global());
    Registry::global().add<ContactProbe>("ContactProbe");
  }

  PhysicsWorld& physics() { return engine.subsystem<PhysicsWorld>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) loop.frame();
  }

  GameObject* object(const std::string& name, Vec3 pos, GameObject* parent = nullptr) {
    GameObject* o = engine.createObject(name, parent);
    o->transform().setPosition(pos);
    return o;
  }
  // A static slab whose top face is at y = top.
  GameObject* floor(float top = 0, const std::string& name = "floor") {
    GameObject* o = object(name, {0, top - 0.5f, 0});
    o->addComponent<BoxCollider>()->setSize({20, 1, 20});
    return o;
  }
  Rigidbody* ball(Vec3 pos, const std::string& name = "ball", float radius = 0.5f, float mass = 1) {
    GameObject* o = object(name, pos);
    o->addComponent<SphereCollider>()->setRadius(radius);
    auto* rb = o->addComponent<Rigidbody>();
    rb->setMass(mass);
    return rb;
  }
  ContactProbe* probe(GameObject* o, const std::string& label) {
    auto* p = o->addComponent<ContactProbe>();
    p->label = label;
    p->log = &log;
    return p;
  }
  // The entries of one label without the label, in order.
  std::vector<std::string> of(const std::string& label) const {
    std::vector<std::string> out;
    for (auto& s : log)
      if (s.rfind(label + ".", 0) == 0) out.push_back(s.substr(label.size() + 1));
    return out;
  }

  Engine engine;
  HeadlessBackend backend{0.02};
  FrameLoop loop{engine, backend};
  std::vector<std::string> log;
};

}  // namespace tt::test
