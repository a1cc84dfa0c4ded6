#pragma once
// A component that writes every callback it receives into a shared log, to check the order in
// which the engine calls them.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

#include <string>
#include <vector>

namespace tt::test {

inline std::vector<std::string>& probeLog() {
  static std::vector<std::string> log;
  return log;
}

class Probe : public Component {
 public:
  std::string label = "p";
  Ref<GameObject> other;
  Ref<Probe> peer;
  Prefab spawn;
  int number = 0;
  std::vector<float> weights;
  std::string mode = "calm";  // "calm" or "busy": a field with a checked list of names

  void note(const char* what) { probeLog().push_back(label + "." + what); }
  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void OnDisable() override { note("OnDisable"); }
  void Start() override { note("Start"); }
  void FixedUpdate() override { note("FixedUpdate"); }
  void Update() override { note("Update"); }
  void LateUpdate() override { note("LateUpdate"); }
  void OnGUI() override { note("OnGUI"); }
  void OnDestroy() override { note("OnDestroy"); }
};

inline void registerProbe() {
  Registry::global()
      .add<Probe>("Probe")
      .field("label", &Probe::label)
      .field("other", &Probe::other)
      .field("peer", &Probe::peer)
      .field("spawn", &Probe::spawn)
      .field("number", &Probe::number)
      .field("weights", &Probe::weights)
      .field("mode", &Probe::mode)
      .check([](const FieldValue& v, std::string& why) {
        const std::string& m = std::get<std::string>(v);
        if (m == "calm" || m == "busy") return true;
        why = "\"" + m + "\" is not a mode (calm, busy)";
        return false;
      });
}

}  // namespace tt::test
