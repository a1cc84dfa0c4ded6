// libFuzzer target: any bytes as a scene file. The loader must turn every one into objects or
// a DataError, never a crash, a hang or a leak; a failed load must leave no object behind.
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// One field of every kind the registry knows, so every branch of the field reader runs.
class Everything : public tt::Component {
 public:
  int i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  tt::Vec2 v2{0};
  tt::Vec3 v3{0};
  tt::Color c;
  tt::Ref<tt::GameObject> object;
  tt::Ref<Everything> peer;
  tt::Prefab prefab;
  std::vector<int> ints;
  std::vector<tt::Ref<tt::GameObject>> objects;
};

std::string scenePath() {
  static std::string path = [] {
    char name[] = "/tmp/tt_scene_fuzz_XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return std::string(name);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tt::Registry::global()
      .add<Everything>("Everything")
      .field("i", &Everything::i)
      .field("f", &Everything::f)
      .field("b", &Everything::b)
      .field("s", &Everything::s)
      .field("v2", &Everything::v2)
      .field("v3", &Everything::v3)
      .field("c", &Everything::c)
      .field("object", &Everything::object)
      .field("peer", &Everything::peer)
      .field("prefab", &Everything::prefab)
      .field("ints", &Everything::ints)
      .field("objects", &Everything::objects);
  // A prefab beside the fuzzed file, so inputs that include "tt_fuzz_prefab.json" reach the
  // instance code: its set paths, its scoped ids and the references between instances.
  const std::string dir = scenePath().substr(0, scenePath().rfind('/') + 1);
  if (FILE* p = std::fopen((dir + "tt_fuzz_prefab.json").c_str(), "wb")) {
    std::fputs(R"({ "objects": [ { "name": "P", "id": "p", "components": [ { "type": "Everything", "peer": "@p",
        "object": "@lid", "i": 1 } ], "children": [ { "name": "Lid", "id": "lid" } ] }, { "name": "Q", "id": "q" } ] })",
               p);
    std::fclose(p);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = scenePath();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  tt::Engine engine;
  tt::LoadedScene scene;
  tt::DataError err;
  if (!tt::loadSceneFile(engine, path, scene, err)) {
    if (!engine.objects().empty()) std::abort();  // a failed load left objects behind
    if (err.str().empty()) std::abort();
    return 0;
  }
  for (tt::GameObject* r : scene.roots) engine.makeLive(*r);
  engine.endFrame();
  return 0;
}
