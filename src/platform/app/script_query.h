#pragma once
// The input script's queries: `Type.field[.field...]` with `field[i]` for a list entry, read
// from the first live, active component of the type as JSON (references followed, objects as
// active, name, tag, position and their components by type name). Checked against the registry
// when a script is read; walked when a dump applies.
#include "platform/core/engine.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tt {
struct ComponentType;
}

namespace tt::script_query {

struct Segment {
  std::string name;
  bool indexed = false;
  size_t index = 0;
};

// "Type.field.field[2]" -> its segments; false with `why` on a malformed query.
bool splitQuery(const std::string& q, std::vector<Segment>& out, std::string& why);
// The type and every field along the segments exist (as far as they can be known before the game runs).
bool checkQuery(const std::vector<Segment>& segs, std::string& why);
// The first live, active component of a registered type.
Component* firstOf(Engine& engine, const ComponentType* type);
// The query's value now, as JSON (null when no such component is in the scene).
bool queryJson(Engine& engine, const std::string& query, nlohmann::json& out, std::string& why);

}  // namespace tt::script_query
