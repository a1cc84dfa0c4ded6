/*
 * Owns the game objects and drives the lifecycle of their components. Objects start dormant; going
 * live lists their components in behaviours_ and, where active, runs Awake and OnEnable, after
 * which runStarts and the frame phases walk that list by index. destroy marks and queues, and
 * endFrame deletes what was queued, while destroyImmediate and unloadScene delete at once. Deleted
 * components leave null entries in behaviours_ until compact drops them, so a loop over it has to
 * expect null. Flags on each component record which callbacks have run and are set before the
 * callback they guard.
 */
#include "platform/core/engine.h"

#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

namespace tt {

namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine() : scenes_(std::make_unique<SceneManager>(*this)) {
  // Engines nest: the newest is current and its destructor hands back the one before it, so they
  // have to be destroyed in reverse order of creation.
  previous_ = gCurrent;
  gCurrent = this;
}

Engine::~Engine() {
  // Objects first (their OnDestroy may still talk to subsystems), then the subsystems, newest
  // first, since later ones may lean on earlier ones.
  std::vector<GameObject*> all;
  // Roots are enough, since deleteObjects gathers the subtrees itself.
  for (auto& o : objects_)
    if (!o->transform().parent()) all.push_back(o.get());
  deleteObjects(all);
  for (auto it = subsystemOrder_.rbegin(); it != subsystemOrder_.rend(); ++it) {
    for (auto s = subsystems_.begin(); s != subsystems_.end(); ++s)
      if (s->second.get() == *it) {
        subsystems_.erase(s);
        break;
      }
  }
  scenes_.reset();
  gCurrent = previous_;
}

Engine& Engine::current() {
  assert(gCurrent && "no engine is running");
  return *gCurrent;
}
Engine* Engine::currentOrNull() { return gCurrent; }

// ---------------------------------------------------------------- objects

GameObject* Engine::createDormant(std::string name, GameObject* parent, bool asTemplate) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject* o = objects_.back().get();
  // A child made under a template belongs to the template, even when the caller passed false.
  o->template_ = asTemplate || (parent && parent->template_);
  if (parent) o->transform().setParent(&parent->transform(), false);
  return o;
}

GameObject* Engine::createObject(std::string name, GameObject* parent) {
  GameObject* o = createDormant(std::move(name), parent);
  // Under a dormant parent the new object stays dormant as well, and a later makeLive on that tree
  // picks it up.
  o->live_ = !o->template_ && (!parent || parent->live_);
  return o;
}

void Engine::collectSubtree(GameObject& o, std::vector<GameObject*>& out) {
  // Parents come before their children, which is why makeLive and enableTree awaken a tree from
  // the top down.
  out.push_back(&o);
  for (Transform* ch : o.transform().children()) collectSubtree(ch->gameObject(), out);
}

void Engine::componentAttached(Component& c) {
  GameObject& o = *c.owner_;
  if (!o.live_) return;  // makeLive adds it
  behaviours_.push_back(&c);
  if (o.activeInHierarchy()) {
    c.awoken_ = true;
    c.Awake();
    // Tested after Awake, which may have disabled the component, asked for its destruction or
    // already caused OnEnable through setEnabled.
    if (c.enabled_ && !c.enabledCalled_ && !c.destroyRequested()) {
      c.enabledCalled_ = true;
      c.OnEnable();
    }
  }
}

void Engine::awaken(GameObject& o) {
  // Index loop: Awake may add components to its own object.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    // Awake runs even for a disabled component; only OnEnable waits for the switch. A component
    // added by another's Awake has already been through componentAttached, so its flags make this
    // loop pass over it.
    if (!c.awoken_) {
      c.awoken_ = true;
      c.Awake();
    }
    if (c.enabled_ && !c.enabledCalled_ && o.activeInHierarchy()) {
      c.enabledCalled_ = true;
      c.OnEnable();
    }
  }
}

void Engine::makeLive(GameObject& root) {
  assert(!root.template_ && "templates are copied, never made live");
  std::vector<GameObject*> tree;
  collectSubtree(root, tree);
  for (GameObject* o : tree) {
    // An object that is already live has its components listed; listing them again would run their
    // frame callbacks twice.
    if (o->live_) continue;
    o->live_ = true;
    for (auto& c : o->components_) behaviours_.push_back(c.get());
  }
  // A second pass, so that the whole tree is live before the first Awake runs and an Awake can
  // find any active object of its own tree by name or tag.
  for (GameObject* o : tree)
    if (o->activeInHierarchy()) awaken(*o);
}

void Engine::enableTree(GameObject& o) {
  std::vector<GameObject*> tree;
  collectSubtree(o, tree);
  // Components that were awake before get just OnEnable here, because awoken_ keeps Awake from
  // repeating.
  for (GameObject* g : tree)
    if (g->live_ && g->activeInHierarchy()) awaken(*g);
}

GameObject* Engine::instantiate(const GameObject& original, Transform* parent) {
  return instantiate(original, original.transform().position(), original.transform().rotation(),
                     parent);
}

GameObject* Engine::instantiate(const GameObject& original, const Vec3& position,
                                const Quat& rotation, Transform* parent) {
  // Maps each original object and component to its copy, for redirecting references once the whole
  // tree exists.
  std::unordered_map<const Object*, Object*> map;
  std::vector<Component*> copies;
  // Copy the tree dormant, so no callback sees a half-made copy.
  auto copyTree = [&](auto& self, const GameObject& src, GameObject* dstParent) -> GameObject* {
    GameObject* dst = createDormant(src.name, dstParent, false);
    dst->template_ = false;
    dst->tag = src.tag;
    dst->active_ = src.active_;
    dst->transform().setLocalPosition(src.transform().localPosition());
    dst->transform().setLocalRotation(src.transform().localRotation());
    dst->transform().setLocalScale(src.transform().localScale());
    map[&src] = dst;
    for (auto& c : src.components_) {
      assert(c->type_ && "only registered component types can be copied");
      auto copy = c->type_->clone(*c);
      // Component's copy constructor carries over only the enabled switch, so type, hooks and
      // owner are filled in here. awoken_ and started_ begin false, and the copy gets its own
      // Awake and Start.
      copy->type_ = c->type_;
      copy->hooks_ = c->hooks_;
      copy->owner_ = dst;
      map[c.get()] = copy.get();
      copies.push_back(copy.get());
      // Stored directly, bypassing componentAttached; makeLive lists the copies and awakens them.
      dst->components_.push_back(std::move(copy));
    }
    for (Transform* ch : src.transform().children()) self(self, ch->gameObject(), dst);
    return dst;
  };
  GameObject* root = copyTree(copyTree, original, nullptr);
  // A copy of a template starts active at its root whatever the template's own switch says;
  // children keep theirs.
  if (original.template_) root->active_ = true;
  if (parent) root->transform().setParent(parent, false);
  // Comes after parenting and replaces the local placement copied from the original.
  root->transform().setPositionAndRotation(position, rotation);

  // References into the original tree now name the copy's own objects.
  for (Component* c : copies) {
    for (const FieldDesc& f : c->type_->fields) {
      if (!f.isReference()) continue;
      const size_t n = f.size(*c);
      for (size_t i = 0; i < n; ++i) {
        FieldValue v = f.get(*c, i);
        Object* target = std::get<Object*>(v);
        // A reference to something outside the copied tree is not in the map and keeps its target,
        // as does a null one. A field naming a child of the original ends up naming the matching
        // child of the copy.
        if (auto it = map.find(target); it != map.end()) f.set(*c, i, FieldValue{it->second});
      }
    }
  }
  // Under a dormant parent the copy stays dormant too. Otherwise its callbacks run now, after all
  // references are settled.
  if (!parent || parent->gameObject().live_) makeLive(*root);
  return root;
}

void Engine::destroy(Object* o, double delay) {
  if (!o || o->destroyRequested_) return;
  if (delay > 0) {
    // Not marked yet, so the object works normally until it is due, and an earlier destroy still
    // takes effect. With the clock at 10 and a delay of 2, the first endFrame at time 12 or later
    // destroys it.
    delayed_.push_back({Ref<Object>(o), clock.time + delay});
    return;
  }
  if (auto* g = dynamic_cast<GameObject*>(o)) {
    std::vector<GameObject*> tree;
    collectSubtree(*g, tree);
    // Marking the whole tree makes lookups and frame phases skip it at once, although it stays in
    // memory until endFrame. Only the top is queued, since deletion gathers the rest.
    for (GameObject* t : tree) t->destroyRequested_ = true;
  } else {
    o->destroyRequested_ = true;
  }
  doomed_.push_back(o);
}

void Engine::destroyImmediate(GameObject* o) {
  if (o) deleteObjects({o});
}

void Engine::deleteComponent(Component* c) {
  // OnDisable and OnDestroy are each paired with the callback that began it: a component that
  // never awoke gets neither.
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  for (Subsystem* s : subsystemOrder_) s->onComponentDestroyed(*c);
  auto& list = c->owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
  // Set to null rather than erased, so a loop over behaviours_ that is under way keeps its
  // indexes.
  std::replace(behaviours_.begin(), behaviours_.end(), c, static_cast<Component*>(nullptr));
  needsCompact_ = true;
  if (it != list.end()) list.erase(it);
}

void Engine::deleteObjects(std::vector<GameObject*> roots) {
  std::vector<GameObject*> all;
  std::unordered_set<GameObject*> seen;
  for (GameObject* r : roots) {
    std::vector<GameObject*> tree;
    collectSubtree(*r, tree);
    for (GameObject* g : tree)
      if (seen.insert(g).second) all.push_back(g);
  }
  if (all.empty()) return;
  // Each step finishes for the whole set before the next begins: every OnDisable, then every
  // OnDestroy, then the subsystems' notices. All the objects still exist meanwhile, so these
  // callbacks can reach one another's objects.
  for (GameObject* g : all) {
    g->destroyRequested_ = true;
    for (auto& c : g->components_)
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
  }
  for (GameObject* g : all)
    for (auto& c : g->components_)
      if (c->awoken_) c->OnDestroy();
  for (GameObject* g : all) {
    for (auto& c : g->components_)
      for (Subsystem* s : subsystemOrder_) s->onComponentDestroyed(*c);
    for (Subsystem* s : subsystemOrder_) s->onObjectDestroyed(*g);
  }
  std::unordered_set<Component*> deadComponents;
  for (GameObject* g : all)
    for (auto& c : g->components_) deadComponents.insert(c.get());
  for (GameObject* r : all) {
    Transform* p = r->transform().parent();
    // Only the tops of doomed trees have a surviving parent; detaching them keeps that parent from
    // holding a child pointer to freed memory.
    if (p && !seen.count(&p->gameObject())) r->transform().setParent(nullptr, false);
  }
  for (auto& b : behaviours_)
    if (b && deadComponents.count(b)) b = nullptr;
  needsCompact_ = true;
  // Children vectors of doomed parents are left as they are: all of them go together.
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [&](auto& p) { return seen.count(p.get()) != 0; }),
                 objects_.end());
}

void Engine::compact() {
  if (!needsCompact_) return;
  behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
  needsCompact_ = false;
}

void Engine::endFrame() {
  // Delayed destruction that has come due, in game time.
  for (size_t i = 0; i < delayed_.size();) {
    // The target went away before its time, so the request is dropped. After an erase the index
    // stays, because the next entry has moved into this place.
    if (!delayed_[i].target) {
      delayed_.erase(delayed_.begin() + static_cast<long>(i));
    } else if (delayed_[i].due <= clock.time) {
      Object* o = delayed_[i].target.get();
      delayed_.erase(delayed_.begin() + static_cast<long>(i));
      // Lands in doomed_, which is emptied below, so it is gone within this same frame.
      destroy(o);
    } else {
      ++i;
    }
  }
  // OnDestroy may ask for more destruction; keep going until none is left.
  while (!doomed_.empty()) {
    std::vector<Object*> batch;
    // Taking the queue away first lets OnDestroy add new requests to doomed_ while this batch is
    // worked through.
    batch.swap(doomed_);
    std::vector<GameObject*> objs;
    std::vector<Ref<Component>> comps;
    for (Object* o : batch) {
      if (auto* g = dynamic_cast<GameObject*>(o))
        objs.push_back(g);
      else if (auto* c = dynamic_cast<Component*>(o))
        comps.push_back(Ref<Component>(c));
    }
    // Single components go first. The Ref turns null if an earlier deletion took the component
    // along, and components of a doomed object are left to deleteObjects.
    for (auto& c : comps)
      if (c && !c->owner_->destroyRequested_) deleteComponent(c.get());
    // A doomed object may sit inside another doomed tree; deleteObjects dedupes.
    std::vector<GameObject*> roots;
    std::unordered_set<GameObject*> set(objs.begin(), objs.end());
    for (GameObject* g : objs) {
      bool inner = false;
      for (Transform* p = g->transform().parent(); p; p = p->parent())
        if (set.count(&p->gameObject())) inner = true;
      if (!inner) roots.push_back(g);
    }
    deleteObjects(roots);
  }
  compact();
}

void Engine::unloadScene(const std::vector<GameObject*>& spare) {
  std::unordered_set<GameObject*> spared(spare.begin(), spare.end());
  std::vector<GameObject*> roots;
  // Only roots are tested: keeping or sparing one saves its whole subtree, while a kept child
  // under a root that goes is deleted with it.
  for (auto& o : objects_)
    if (!o->transform().parent() && !o->keep_ && !spared.count(o.get())) roots.push_back(o.get());
  // Pending destruction of what goes now is moot; keep only requests for survivors.
  std::unordered_set<GameObject*> going;
  for (GameObject* r : roots) {
    std::vector<GameObject*> tree;
    collectSubtree(*r, tree);
    going.insert(tree.begin(), tree.end());
  }
  std::vector<Object*> keep;
  // Done before the deletion, since the casts need the objects alive and a leftover pointer would
  // be followed by the next endFrame. A component is judged by its owner.
  for (Object* o : doomed_) {
    GameObject* g = dynamic_cast<GameObject*>(o);
    if (!g) g = dynamic_cast<Component*>(o)->owner_;
    if (!going.count(g)) keep.push_back(o);
  }
  doomed_.swap(keep);
  deleteObjects(roots);
  compact();
  for (Subsystem* s : subsystemOrder_) s->onSceneUnloaded();
}

// ---------------------------------------------------------------- lookups

static bool findable(const GameObject& o) {
  return !o.isTemplate() && !o.destroyRequested() && o.activeInHierarchy();
}

GameObject* Engine::find(std::string_view name) const {
  // Takes the first match in creation order; names need not be unique.
  for (auto& o : objects_)
    if (o->live_ && o->name == name && findable(*o)) return o.get();
  return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->live_ && o->tag == tag && findable(*o)) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->live_ && o->tag == tag && findable(*o)) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Engine::roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->transform().parent() && !o->template_) out.push_back(o.get());
  return out;
}

GameObject* Engine::findByPath(std::string_view path) const {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // "a/b" gives "a" and "b", and an empty path gives one empty part, so parts[0] exists in every
  // case.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  GameObject* cur = nullptr;
  // Unlike find, this also reaches inactive objects; roots() leaves templates out.
  for (GameObject* r : roots())
    if (r->name == parts[0] && !r->destroyRequested()) {
      cur = r;
      break;
    }
  for (size_t i = 1; cur && i < parts.size(); ++i) {
    GameObject* next = nullptr;
    for (Transform* ch : cur->transform().children())
      if (ch->gameObject().name == parts[i] && !ch->gameObject().destroyRequested()) {
        // The first child of that name is taken with no backtracking: if it lacks the next part
        // the result is null, even when a sibling of the same name has it.
        next = &ch->gameObject();
        break;
      }
    cur = next;
  }
  return cur;
}

// ---------------------------------------------------------------- frame phases

bool Engine::usable(const Component& c) {
  const GameObject* o = c.owner_;
  return o && o->live_ && !c.destroyRequested() && !o->destroyRequested() && c.enabled_ &&
         o->activeInHierarchy();
}

void Engine::runStarts() {
  // The count is fixed up front, so components added by a Start get theirs in the next call.
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    // A component that is disabled or inactive now keeps started_ false and gets its Start in a
    // later call, once usable.
    if (c && !c->started_ && usable(*c)) {
      c->started_ = true;
      c->Start();
    }
  }
}

void Engine::runPhase(void (Component::*method)(), unsigned hook) {
  // Components added during the phase wait for the next one; removals only happen at the end
  // of the frame, so indexes stay valid.
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    // Requiring started_ keeps Start ahead of every frame callback. usable is asked again for each
    // component, so one disabled or destroyed earlier in the same phase is skipped.
    if (c && (c->hooks_ & hook) && c->started_ && usable(*c)) (c->*method)();
  }
}

void Engine::runFixedUpdate() { runPhase(&Component::FixedUpdate, Component::kFixedUpdate); }
void Engine::runUpdate() { runPhase(&Component::Update, Component::kUpdate); }
void Engine::runLateUpdate() { runPhase(&Component::LateUpdate, Component::kLateUpdate); }
void Engine::runGUI() { runPhase(&Component::OnGUI, Component::kGUI); }

}  // namespace tt
