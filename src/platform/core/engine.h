#pragma once
// The engine context: every live object, the clocks, the random generator, the scene manager
// and the subsystems (physics world, input, tweens, audio, renderer...) that the platform
// libraries attach to it. One Engine is current at a time; the game's static helpers (Time,
// Input, SceneManager...) reach it through Engine::current().
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace tt {

class SceneManager;

// All in seconds.
struct Clock {
  double time = 0;               // game time: advances by deltaTime, stands still at scale 0;
                                 // inside a fixed step, the time that step runs to
  double deltaTime = 0;          // this frame's game step (inside FixedUpdate: the fixed step)
  double unscaledDeltaTime = 0;  // this frame's real step
  double realtimeSinceStartup = 0;
  double timeScale = 1;
  double fixedDeltaTime = 0.02;
  double fixedTime = 0;          // game time of the fixed steps run so far
  double accumulator = 0;        // game time not yet covered by fixed steps
  // Game time, on the fixed steps' clock, at which this frame's input was seen: a push asked
  // for by a pointer callback belongs to the first fixed step starting at or after it.
  double inputTime = 0;
  double sceneLoadTime = 0;      // game time at which the active scene loaded
  bool inFixedStep = false;
  uint64_t frameCount = 0;
};

// A platform library's per-engine state. Engine::subsystem<S>() makes it on first use.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // An object is about to be deleted (its components' OnDestroy has run).
  virtual void onObjectDestroyed(GameObject&) {}
  // A component is about to be deleted (alone, or with its object).
  virtual void onComponentDestroyed(Component&) {}
  // The active scene is being replaced; objects not kept are already gone.
  virtual void onSceneUnloaded() {}
};

struct SafeArea {
  float left = 0, right = 0, bottom = 0, top = 0;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine the static helpers talk to (the most recently constructed one still alive).
  static Engine& current();
  static Engine* currentOrNull();

  Clock clock;
  Random random;
  // The drawable size in pixels (the window's, or --window in headless runs).
  Vec2 screenSize{1280, 720};
  // The parts of the drawable at its edges that a notch or rounded corners may hide (a phone's
  // safe-area insets, in the browser), pixels: screen-space canvases lay the UI out inside.
  SafeArea safeArea;
  SceneManager& scenes() { return *scenes_; }

  // ---- objects ----
  // A new empty object, live at once (Awake/OnEnable run as components are added).
  GameObject* createObject(std::string name, GameObject* parent = nullptr);
  // An object that is being assembled (a scene load, a copy): not live until makeLive().
  GameObject* createDormant(std::string name, GameObject* parent = nullptr, bool asTemplate = false);
  // Runs Awake (and OnEnable where active) through a dormant tree, parents first, in order.
  void makeLive(GameObject& root);

  // Copies an object tree (usually a template) at a world pose; references inside the tree
  // point to the copy's own objects. The copy is live and active (whatever the template's flag).
  GameObject* instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);
  GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);

  // Asks for destruction at the end of this frame, or after `delay` seconds of game time.
  // Destroying an object destroys its children. Refs read empty once it has happened.
  void destroy(Object* o, double delay = 0);
  // Deletes at once. Only for code that knows nothing is iterating (tests, loaders, shutdown).
  void destroyImmediate(GameObject* o);

  // Lookups skip templates, inactive objects and objects being destroyed.
  GameObject* find(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  // Every object that exists (templates and dormant ones included), in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> roots() const;
  // An object by its path from the root, "Canvas/WinPanel/Next" (inactive ones too).
  GameObject* findByPath(std::string_view path) const;

  // ---- frame phases (called in order by the frame loop) ----
  void runStarts();        // Start of components not yet started
  void runFixedUpdate();   // FixedUpdate of started components
  void runUpdate();
  void runLateUpdate();
  void runGUI();
  void endFrame();         // due delayed destroys, then every pending destruction
  // Destroys every object not kept across loads (at once), except the roots in `spare` (the
  // next scene, already read), and tells the subsystems.
  void unloadScene(const std::vector<GameObject*>& spare = {});

  // Calls fn for each live, active and enabled component of type T (snapshot of this moment).
  template <class T>
  void forEach(const std::function<void(T&)>& fn) const {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i)
      if (auto* t = dynamic_cast<T*>(behaviours_[i]); t && usable(*behaviours_[i])) fn(*t);
  }

  // ---- subsystems ----
  template <class S>
  S& subsystem() {
    auto it = subsystems_.find(typeid(S));
    if (it != subsystems_.end()) return static_cast<S&>(*it->second);
    auto s = std::make_unique<S>(*this);
    S& ref = *s;
    subsystems_.emplace(typeid(S), std::move(s));
    subsystemOrder_.push_back(&ref);
    return ref;
  }
  template <class S>
  S* findSubsystem() const {
    auto it = subsystems_.find(typeid(S));
    return it == subsystems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  // Set by the frame loop; false makes the loop stop after the current frame (Application.Quit).
  bool quitRequested = false;

 private:
  friend class GameObject;
  static bool usable(const Component& c);
  void runPhase(void (Component::*method)(), unsigned hook);
  void componentAttached(Component& c);
  void awaken(GameObject& o);
  void enableTree(GameObject& o);
  void collectSubtree(GameObject& o, std::vector<GameObject*>& out);
  void deleteObjects(std::vector<GameObject*> doomed);
  void deleteComponent(Component* c);
  void compact();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> behaviours_;  // live components, in attach order; nulls compacted
  std::vector<Object*> doomed_;
  struct Delayed {
    Ref<Object> target;
    double due;
  };
  std::vector<Delayed> delayed_;
  std::unique_ptr<SceneManager> scenes_;
  std::unordered_map<std::type_index, std::unique_ptr<Subsystem>> subsystems_;
  std::vector<Subsystem*> subsystemOrder_;
  Engine* previous_ = nullptr;
  bool needsCompact_ = false;
};

}  // namespace tt
