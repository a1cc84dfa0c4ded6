#pragma once
// The component registry: every component type registers its name, a factory, a copier and
// a table of the fields that scene files may set and scripts may read by name. A type
// describes itself beside its class, and registering it is one line:
//
//   class GameManager : public tt::Component {
//     static void reflect(tt::TypeBuilder<GameManager>& b) {   // its fields, sounds, checks
//       b.field("Score", &GameManager::Score).field("Stars", &GameManager::Stars);
//     }
//     static void validate(const GameManager& gm, tt::ComponentReport& r);  // optional
//   };
//   tt::Registry::global().add<GameManager>("GameManager");
//
// validate runs on every such component of a scene that check-scenes loads (scene_rules.h).
// A type that declares no reflect takes its base class's; a name written twice, or a field
// named that the type does not have, is a std::logic_error at registration naming it.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace tt {

// A reference to a template object (scene file "templates"), which code copies.
struct Prefab : Ref<GameObject> {
  using Ref<GameObject>::Ref;
  Prefab(const Ref<GameObject>& r) : Ref<GameObject>(r) {}
};

enum class FieldKind { Int, Float, Bool, String, Vec2, Vec3, Color, Object, Prefab, Component };
const char* fieldKindName(FieldKind k);

// One value moved in or out of a field. References travel as the object they name.
using FieldValue = std::variant<int64_t, double, bool, std::string, Vec2, Vec3, Color, Object*>;

struct FieldDesc {
  std::string name;
  FieldKind kind;
  bool list = false;
  std::type_index refType = typeid(void);  // for Component references: the C++ type named

  // Scalars have one element; lists as many as they hold.
  std::function<size_t(Component&)> size;
  std::function<void(Component&, size_t)> resize;  // lists only
  std::function<FieldValue(Component&, size_t)> get;
  // Object* values must already be adapted (see adapt); returns false on a wrong value type.
  std::function<bool(Component&, size_t, const FieldValue&)> set;
  // For references: what an object or component named in a scene file becomes in this field
  // (a GameObject becomes its component of the field's type), or null when it does not fit.
  std::function<Object*(Object*)> adapt;
  // Optional: a further check of a value from a scene file (a name from a fixed list). False
  // with `why` filled refuses it, and the loader reports the place.
  std::function<bool(const FieldValue&, std::string& why)> check;
  // A reference the component may leave unset (it finds it for itself): the scene rules
  // that want every reference set pass it over.
  bool optional = false;

  bool isReference() const {
    return kind == FieldKind::Object || kind == FieldKind::Prefab || kind == FieldKind::Component;
  }
};

class ComponentReport;  // scene_rules.h

struct ComponentType {
  std::string name;
  std::type_index cppType = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> clone;
  std::vector<FieldDesc> fields;
  unsigned hooks = Component::kAllHooks;
  // The type's own check of a loaded scene's component (its static validate), or empty.
  std::function<void(const Component&, ComponentReport&)> validate;
  // The sounds the type asks the audio manager for by name.
  std::vector<std::string> sounds;

  const FieldDesc* field(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  // The field, or a std::logic_error naming the type and the missing name (`who` says who
  // wrote it: "GameManager.reflect", "scene rule \"level\"").
  const FieldDesc& require(std::string_view n, std::string_view who) const;
};

namespace detail {
template <class M> struct FieldTraits;
template <> struct FieldTraits<int> {
  static constexpr FieldKind kind = FieldKind::Int;
  static FieldValue get(const int& v) { return int64_t{v}; }
  static bool set(int& v, const FieldValue& x) {
    if (auto* p = std::get_if<int64_t>(&x)) { v = static_cast<int>(*p); return true; }
    return false;
  }
};
template <> struct FieldTraits<float> {
  static constexpr FieldKind kind = FieldKind::Float;
  static FieldValue get(const float& v) { return double{v}; }
  static bool set(float& v, const FieldValue& x) {
    if (auto* p = std::get_if<double>(&x)) { v = static_cast<float>(*p); return true; }
    if (auto* p = std::get_if<int64_t>(&x)) { v = static_cast<float>(*p); return true; }
    return false;
  }
};
// A double field reads and writes as a Float (a measured rate shown to the player).
template <> struct FieldTraits<double> {
  static constexpr FieldKind kind = FieldKind::Float;
  static FieldValue get(const double& v) { return v; }
  static bool set(double& v, const FieldValue& x) {
    if (auto* p = std::get_if<double>(&x)) { v = *p; return true; }
    if (auto* p = std::get_if<int64_t>(&x)) { v = static_cast<double>(*p); return true; }
    return false;
  }
};
template <> struct FieldTraits<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static FieldValue get(const bool& v) { return v; }
  static bool set(bool& v, const FieldValue& x) {
    if (auto* p = std::get_if<bool>(&x)) { v = *p; return true; }
    return false;
  }
};
template <> struct FieldTraits<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static FieldValue get(const std::string& v) { return v; }
  static bool set(std::string& v, const FieldValue& x) {
    if (auto* p = std::get_if<std::string>(&x)) { v = *p; return true; }
    return false;
  }
};
template <class V, FieldKind K> struct PlainTraits {
  static constexpr FieldKind kind = K;
  static FieldValue get(const V& v) { return v; }
  static bool set(V& v, const FieldValue& x) {
    if (auto* p = std::get_if<V>(&x)) { v = *p; return true; }
    return false;
  }
};
template <> struct FieldTraits<Vec2> : PlainTraits<Vec2, FieldKind::Vec2> {};
template <> struct FieldTraits<Vec3> : PlainTraits<Vec3, FieldKind::Vec3> {};
template <> struct FieldTraits<Color> : PlainTraits<Color, FieldKind::Color> {};
template <> struct FieldTraits<Ref<GameObject>> {
  static constexpr FieldKind kind = FieldKind::Object;
  static FieldValue get(const Ref<GameObject>& v) { return static_cast<Object*>(v.get()); }
  static bool set(Ref<GameObject>& v, const FieldValue& x) {
    auto* p = std::get_if<Object*>(&x);
    if (!p) return false;
    v = dynamic_cast<GameObject*>(*p);
    return *p == nullptr || v;
  }
  static Object* adapt(Object* o) { return dynamic_cast<GameObject*>(o); }
};
template <> struct FieldTraits<Prefab> {
  static constexpr FieldKind kind = FieldKind::Prefab;
  static FieldValue get(const Prefab& v) { return static_cast<Object*>(v.get()); }
  static bool set(Prefab& v, const FieldValue& x) {
    auto* p = std::get_if<Object*>(&x);
    if (!p) return false;
    v = Prefab(dynamic_cast<GameObject*>(*p));
    return *p == nullptr || v;
  }
  static Object* adapt(Object* o) { return dynamic_cast<GameObject*>(o); }
};
template <class C> struct FieldTraits<Ref<C>> {
  static_assert(std::is_base_of_v<Component, C>, "Ref fields name objects or components");
  static constexpr FieldKind kind = FieldKind::Component;
  static FieldValue get(const Ref<C>& v) { return static_cast<Object*>(v.get()); }
  static bool set(Ref<C>& v, const FieldValue& x) {
    auto* p = std::get_if<Object*>(&x);
    if (!p) return false;
    v = dynamic_cast<C*>(*p);
    return *p == nullptr || v;
  }
  static Object* adapt(Object* o) {
    if (auto* c = dynamic_cast<C*>(o)) return c;
    if (auto* g = dynamic_cast<GameObject*>(o)) return g->getComponent<C>();
    return nullptr;
  }
};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Elem = T; };
template <class T> struct RefTarget { using type = void; };
template <class C> struct RefTarget<Ref<C>> { using type = C; };
}  // namespace detail

class Registry;

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& t) : type_(t) {}

  // The same type seen as its base class, to add the fields the base declares (member
  // pointers of the base reach them in T).
  template <class B>
  TypeBuilder<B> base() {
    static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<Component, B>, "a base of the component");
    return TypeBuilder<B>(type_);
  }
  // Adds the fields the base class B describes in its own reflect, before T's.
  template <class B>
  TypeBuilder& inherit() {
    TypeBuilder<B> asBase = base<B>();
    B::reflect(asBase);
    return *this;
  }
  // Marks a reference field the component may leave unset (it finds the object itself).
  TypeBuilder& optional(std::string_view name) {
    const_cast<FieldDesc&>(type_.require(name, type_.name + ".reflect's optional")).optional = true;
    return *this;
  }
  // The sounds the component asks the audio manager for by name.
  TypeBuilder& sounds(std::initializer_list<const char*> names) {
    for (const char* n : names) type_.sounds.emplace_back(n);
    return *this;
  }
  ComponentType& type() { return type_; }

  template <class M>
  TypeBuilder& field(std::string name, M T::*member) {
    return add<M>(std::move(name), [member](Component& c) -> M& { return static_cast<T&>(c).*member; });
  }
  // Adds a check of scene-file values to the field registered last.
  TypeBuilder& check(std::function<bool(const FieldValue&, std::string& why)> fn) {
    type_.fields.back().check = std::move(fn);
    return *this;
  }
  // A member of a member, named "data.isSoundOn" (the save manager's record).
  template <class S, class M>
  TypeBuilder& field(std::string name, S T::*outer, M S::*inner) {
    return add<M>(std::move(name),
                  [outer, inner](Component& c) -> M& { return (static_cast<T&>(c).*outer).*inner; });
  }

 private:
  template <class M, class Access>
  TypeBuilder& add(std::string name, Access access);
  ComponentType& type_;
};

class Registry {
 public:
  static Registry& global();

  template <class T>
  TypeBuilder<T> add(std::string name) {
    auto t = std::make_unique<ComponentType>();
    t->name = std::move(name);
    t->cppType = typeid(T);
    t->create = [] { return std::unique_ptr<Component>(new T()); };
    t->clone = [](const Component& c) {
      return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
    };
    // &T::Update has the type of the class that declares it: Component's own when T does
    // not override it.
    using Plain = void (Component::*)();
    t->hooks = (std::is_same_v<decltype(&T::FixedUpdate), Plain> ? 0u : Component::kFixedUpdate) |
               (std::is_same_v<decltype(&T::Update), Plain> ? 0u : Component::kUpdate) |
               (std::is_same_v<decltype(&T::LateUpdate), Plain> ? 0u : Component::kLateUpdate) |
               (std::is_same_v<decltype(&T::OnGUI), Plain> ? 0u : Component::kGUI);
    if constexpr (requires { T::validate(std::declval<const T&>(), std::declval<ComponentReport&>()); })
      t->validate = [](const Component& c, ComponentReport& r) { T::validate(static_cast<const T&>(c), r); };
    ComponentType& ref = insert(std::move(t));
    TypeBuilder<T> b(ref);
    if constexpr (requires { &T::reflect; }) reflectAs(&T::reflect, b);
    return b;
  }

  const ComponentType* find(std::string_view name) const;
  const ComponentType* of(std::type_index t) const;
  // The registered name of a component type, for messages and dumps ("" when unregistered).
  template <class T>
  std::string nameOf() const {
    auto* t = of(typeid(T));
    return t ? t->name : std::string();
  }
  std::vector<const ComponentType*> all() const;
  // "Type.field" of a registered type, or a std::logic_error naming what is missing.
  const FieldDesc& require(std::string_view typeDotField, std::string_view who) const;

 private:
  // T's reflect, or the one it inherits (declared on a base, taking the base's builder).
  template <class B, class T>
  static void reflectAs(void (*fn)(TypeBuilder<B>&), TypeBuilder<T>& b) {
    if constexpr (std::is_same_v<B, T>) fn(b);
    else {
      TypeBuilder<B> asBase = b.template base<B>();
      fn(asBase);
    }
  }
  // Registering a name again replaces its entry in place (the register functions may run twice).
  ComponentType& insert(std::unique_ptr<ComponentType> t);
  std::vector<std::unique_ptr<ComponentType>> types_;
  std::unordered_map<std::string, ComponentType*> byName_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
};

template <class T>
template <class M, class Access>
TypeBuilder<T>& TypeBuilder<T>::add(std::string name, Access access) {
  if (type_.field(name)) throw std::logic_error(type_.name + ".reflect: the field \"" + name + "\" is named twice");
  FieldDesc f;
  f.name = std::move(name);
  if constexpr (detail::IsVector<M>::value) {
    using E = typename detail::IsVector<M>::Elem;
    using Tr = detail::FieldTraits<E>;
    f.kind = Tr::kind;
    f.list = true;
    f.size = [access](Component& c) { return access(c).size(); };
    f.resize = [access](Component& c, size_t n) { access(c).resize(n); };
    f.get = [access](Component& c, size_t i) { return Tr::get(access(c).at(i)); };
    f.set = [access](Component& c, size_t i, const FieldValue& v) {
      auto& vec = access(c);
      if (i >= vec.size()) return false;
      E tmp = vec[i];
      if (!Tr::set(tmp, v)) return false;
      vec[i] = tmp;
      return true;
    };
    if constexpr (Tr::kind == FieldKind::Object || Tr::kind == FieldKind::Prefab ||
                  Tr::kind == FieldKind::Component)
      f.adapt = &Tr::adapt;
    if constexpr (Tr::kind == FieldKind::Component)
      f.refType = typeid(typename detail::RefTarget<E>::type);
  } else {
    using Tr = detail::FieldTraits<M>;
    f.kind = Tr::kind;
    f.size = [](Component&) { return size_t{1}; };
    f.get = [access](Component& c, size_t) { return Tr::get(access(c)); };
    f.set = [access](Component& c, size_t, const FieldValue& v) { return Tr::set(access(c), v); };
    if constexpr (Tr::kind == FieldKind::Object || Tr::kind == FieldKind::Prefab ||
                  Tr::kind == FieldKind::Component)
      f.adapt = &Tr::adapt;
    if constexpr (Tr::kind == FieldKind::Component)
      f.refType = typeid(typename detail::RefTarget<M>::type);
  }
  type_.fields.push_back(std::move(f));
  return *this;
}

}  // namespace tt
