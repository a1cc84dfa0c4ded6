// Components that describe themselves: a static reflect beside the class registers its fields
// (a base's reflect serves a type that declares none), a static validate checks each of them in
// a loaded scene with typed access, and a field name that does not exist is an error where it
// is written (a reflect, a rule's reads, a validate's report, a rule's look-up).
#include "platform/core/registry.h"
#include "platform/core/scene_file.h"
#include "platform/core/scene_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tt::test {
namespace {

// A crate of the test's own: a weight that must be one or more, a lid the crate may find
// itself, and a private tally that only its reflect reaches.
class Crate : public Component {
 public:
  static void reflect(TypeBuilder<Crate>& b) {
    b.field("weight", &Crate::weight).field("lid", &Crate::lid).field("tally", &Crate::tally_).optional("lid").sounds({"thud"});
  }
  static void validate(const Crate& c, ComponentReport& r) {
    if (c.weight < 1) r.field("weight", "weighs " + std::to_string(c.weight) + ", not one or more");
    if (c.tally_ > 3) r.field("tally", 0, "counts " + std::to_string(c.tally_));
    if (!c.lid && c.tally_ > 0) r.self("a crate that counts needs its lid");
  }
  int weight = 1;
  Ref<GameObject> lid;
  int tally() const { return tally_; }

 private:
  int tally_ = 0;
};
// Takes its base's fields and check as they are.
class BigCrate : public Crate {};
// Adds a field after its base's.
class LabelledCrate : public Crate {
 public:
  static void reflect(TypeBuilder<LabelledCrate>& b) { b.inherit<Crate>().field("label", &LabelledCrate::label); }
  std::string label;
};
// A type with no reflect and no validate: no fields, no check.
class Plank : public Component {};

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Registry& r = Registry::global();
    r.add<Crate>("Crate");
    r.add<BigCrate>("BigCrate");
    r.add<LabelledCrate>("LabelledCrate");
    r.add<Plank>("Plank");
    dir = fs::temp_directory_path() / ("tt_registry_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Loads the scene and runs what check-scenes runs: the validates, then `rule` if given.
  std::vector<std::string> check(const std::string& text, SceneRule rule = nullptr) {
    const std::string file = (dir / "scene.json").string();
    std::ofstream(file) << text;
    LoadedScene s;
    DataError err;
    EXPECT_TRUE(loadSceneFile(engine, file, s, err)) << err.str();
    SceneCheck c(engine, s, file, 0, 1);
    SceneRules rules;
    if (rule) rules.add("test", rule);
    std::vector<std::string> out;
    std::string error;
    try {
      rules.runAll(c);
    } catch (const std::logic_error& e) {
      error = e.what();
    }
    if (!error.empty()) out.push_back("error: " + error);
    for (const SceneFinding& f : c.findings) out.push_back(c.describe(f).substr(file.size() + 1));
    for (GameObject* g : s.roots) engine.destroyImmediate(g);
    for (GameObject* g : s.templates) engine.destroyImmediate(g);
    return out;
  }

  Engine engine;
  fs::path dir;
};

TEST_F(RegistryTest, OneLineRegistersATypeWithTheFieldsItsReflectDescribes) {
  struct Case {
    const char* type;
    std::vector<std::string> fields;
    bool validates;
  };
  const Case cases[] = {
      {"Crate", {"weight", "lid", "tally"}, true},
      {"BigCrate", {"weight", "lid", "tally"}, true},
      {"LabelledCrate", {"weight", "lid", "tally", "label"}, true},
      {"Plank", {}, false},
  };
  for (const Case& c : cases) {
    const ComponentType* t = Registry::global().find(c.type);
    ASSERT_NE(t, nullptr) << c.type;
    std::vector<std::string> names;
    for (const FieldDesc& f : t->fields) names.push_back(f.name);
    EXPECT_EQ(names, c.fields) << c.type;
    EXPECT_EQ(bool(t->validate), c.validates) << c.type;
    if (!c.fields.empty()) {
      EXPECT_TRUE(t->field("lid")->optional) << c.type;
      EXPECT_FALSE(t->field("weight")->optional) << c.type;
      EXPECT_EQ(t->sounds, std::vector<std::string>{"thud"}) << c.type;
    }
  }
  // The private field is reached through the member reflect, as a scene file would set it.
  auto made = Registry::global().find("LabelledCrate")->create();
  const FieldDesc* tally = Registry::global().find("LabelledCrate")->field("tally");
  ASSERT_TRUE(tally->set(*made, 0, FieldValue{int64_t{7}}));
  EXPECT_EQ(static_cast<LabelledCrate&>(*made).tally(), 7);
}

TEST_F(RegistryTest, ValidateChecksEveryComponentOfTheSceneAndItsTemplatesWithTypedAccess) {
  const std::vector<std::string> got = check(R"({
  "objects": [
    { "name": "Fine", "components": [ { "type": "Crate", "weight": 3 } ] },
    { "name": "Light",
      "components": [ { "type": "Crate",
                        "weight": 0 } ] },
    { "name": "Shelf", "children": [
      { "name": "Heavy", "components": [ { "type": "BigCrate", "tally": 5 } ] } ] },
    { "name": "Plain", "components": [ { "type": "Plank" } ] }
  ],
  "templates": [
    { "name": "Spare", "components": [ { "type": "LabelledCrate", "weight": -2, "label": "x" } ] }
  ] })");
  const std::vector<std::string> expected = {
      "6: object \"Light\": field \"Crate.weight\": weighs 0, not one or more",
      "8: object \"Shelf/Heavy\": field \"BigCrate.tally[0]\": counts 5",
      "8: object \"Shelf/Heavy\": a crate that counts needs its lid",
      "12: object \"Spare\": field \"LabelledCrate.weight\": weighs -2, not one or more",
  };
  EXPECT_EQ(got, expected);
}

// A type whose reflect marks a field it does not have.
class Misspelt : public Component {
 public:
  static void reflect(TypeBuilder<Misspelt>& b) { b.field("lid", &Misspelt::lid).optional("lidd"); }
  Ref<GameObject> lid;
};
class Twice : public Component {
 public:
  static void reflect(TypeBuilder<Twice>& b) { b.field("size", &Twice::a).field("size", &Twice::b); }
  float a = 0, b = 0;
};
// Its validate reports on a field it does not have, when the weight is off.
class WrongReport : public Component {
 public:
  static void reflect(TypeBuilder<WrongReport>& b) { b.field("weight", &WrongReport::weight); }
  static void validate(const WrongReport& w, ComponentReport& r) {
    if (w.weight < 1) r.field("wieght", "is too light");
  }
  int weight = 0;
};

TEST_F(RegistryTest, AFieldNameThatDoesNotExistIsAnErrorNamingIt) {
  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> named;  // each must appear in the error
  };
  const Case cases[] = {
      {"a reflect marks a missing field optional", [] { Registry().add<Misspelt>("Misspelt"); },
       {"Misspelt", "\"lidd\""}},
      {"a reflect names a field twice", [] { Registry().add<Twice>("Twice"); }, {"Twice", "\"size\"", "twice"}},
      {"a rule reads a misspelt field", [] { SceneRules().add("crates", [](SceneCheck&) {}, {"Crate.wieght"}); },
       {"scene rule \"crates\"", "Crate", "\"wieght\""}},
      {"a rule reads a field of a type that is not registered",
       [] { SceneRules().add("crates", [](SceneCheck&) {}, {"Crates.weight"}); }, {"scene rule \"crates\"", "\"Crates\""}},
  };
  for (const Case& c : cases) {
    try {
      c.act();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const std::logic_error& e) {
      for (const std::string& n : c.named) EXPECT_NE(std::string(e.what()).find(n), std::string::npos) << c.what << ": " << e.what();
    }
  }
  // The rule's reads that do exist pass.
  EXPECT_NO_THROW(SceneRules().add("crates", [](SceneCheck&) {}, {"Crate.weight", "BigCrate.lid"}));
}

TEST_F(RegistryTest, AMisspeltNameInAReportOrALookUpStopsTheCheckInsteadOfReadingAsNothing) {
  Registry::global().add<WrongReport>("WrongReport");
  const std::string scene = R"({ "objects": [ { "name": "Box", "components": [ { "type": "WrongReport" } ] },
                                               { "name": "Crate", "components": [ { "type": "Crate" } ] } ] })";
  const std::vector<std::string> reported = check(scene);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("WrongReport.validate: WrongReport has no field \"wieght\""), std::string::npos) << reported[0];

  const std::string crate = R"({ "objects": [ { "name": "Crate", "components": [ { "type": "Crate" } ] } ] })";
  const std::vector<std::string> read = check(crate, [](SceneCheck& c) {
    for (Component* k : c.components("Crate"))
      if (intField(*k, "wieght") < 1) c.report(k, "Crate.weight", "reads as nothing");
  });
  ASSERT_EQ(read.size(), 1u);
  EXPECT_NE(read[0].find("Crate has no field \"wieght\""), std::string::npos) << read[0];
  // Spelt right, the same look-up reads the value.
  EXPECT_TRUE(check(crate, [](SceneCheck& c) {
                for (Component* k : c.components("Crate"))
                  if (intField(*k, "weight") != 1) c.report(k, "Crate.weight", "read wrong");
              }).empty());
}

}  // namespace
}  // namespace tt::test
