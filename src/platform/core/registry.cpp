/*
 * Looks up component types by name or C++ type, and their fields by "Type.field". types_ owns the
 * entries and both maps point into them, so insert keeps the three in step. An unknown type gives
 * null from find and of, but a std::logic_error from require.
 */
#include "platform/core/registry.h"

namespace tt {

const char* fieldKindName(FieldKind k) {
  switch (k) {
    case FieldKind::Int: return "a whole number";
    case FieldKind::Float: return "a number";
    case FieldKind::Bool: return "true or false";
    case FieldKind::String: return "a string";
    case FieldKind::Vec2: return "a list of 2 numbers";
    case FieldKind::Vec3: return "a list of 3 numbers";
    case FieldKind::Color: return "a colour (\"#rrggbb\", \"#rrggbbaa\" or 3-4 numbers)";
    case FieldKind::Object: return "an object reference (\"@id\")";
    case FieldKind::Prefab: return "a template reference (\"@id\")";
    case FieldKind::Component: return "a component reference (\"@id\")";
  }
  return "?";
}

const FieldDesc& ComponentType::require(std::string_view n, std::string_view who) const {
  if (const FieldDesc* f = field(n)) return *f;
  throw std::logic_error(std::string(who) + ": " + name + " has no field \"" + std::string(n) + "\"");
}

// Splits at the first dot, so "A.data.x" asks type "A" for the field "data.x". Without a dot the
// whole text is taken as the type name, and it throws even if that type exists.
const FieldDesc& Registry::require(std::string_view typeDotField, std::string_view who) const {
  const size_t dot = typeDotField.find('.');
  const std::string_view typeName = typeDotField.substr(0, dot);
  const ComponentType* t = find(typeName);
  if (!t || dot == std::string_view::npos)
    throw std::logic_error(std::string(who) + ": no component type \"" + std::string(typeName) + "\" (in \"" +
                           std::string(typeDotField) + "\")");
  return t->require(typeDotField.substr(dot + 1), who);
}

Registry& Registry::global() {
  static Registry r;
  return r;
}

ComponentType& Registry::insert(std::unique_ptr<ComponentType> t) {
  if (auto it = byName_.find(t->name); it != byName_.end()) {
    // Keep the address (components point at their type); take the new definition.
    ComponentType& old = *it->second;
    // Must come before the move overwrites cppType, or a key for a different former class would
    // stay behind.
    byType_.erase(old.cppType);
    // Replaces the field list too, so the reflect run that follows in add meets no names from the
    // earlier registration.
    old = std::move(*t);
    byType_[old.cppType] = &old;
    return old;
  }
  ComponentType& ref = *t;
  byName_[ref.name] = &ref;
  byType_[ref.cppType] = &ref;
  // Moves only the owning pointer; the addresses just stored in the maps stay valid as types_
  // grows.
  types_.push_back(std::move(t));
  return ref;
}

const ComponentType* Registry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* Registry::of(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

// In order of first registration; a replaced type keeps its place.
std::vector<const ComponentType*> Registry::all() const {
  std::vector<const ComponentType*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

}  // namespace tt
