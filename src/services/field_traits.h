#pragma once
// How the services' own value types read and write in scene files and scripts (registry.h).
#include "platform/core/registry.h"
#include "services/firebase_analytics_manager.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <variant>

namespace tt::detail {
// The flags the sign-in and the dependency check write from other threads: dumps load them
// (acquire) like the game does; a scene file may set them only before anything runs.
template <> struct FieldTraits<std::atomic<bool>> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static FieldValue get(const std::atomic<bool>& v) { return v.load(std::memory_order_acquire); }
  static bool set(std::atomic<bool>& v, const FieldValue& x) {
    auto* p = std::get_if<bool>(&x);
    if (!p) return false;
    v.store(*p, std::memory_order_release);
    return true;
  }
};
// Remote Config's defaults read as their JSON text ({"AdAfterLevels":3}); the component fills
// them itself, so scene files cannot set them.
template <> struct FieldTraits<svc::firebase::ConfigDefaults> {
  static constexpr FieldKind kind = FieldKind::String;
  static FieldValue get(const svc::firebase::ConfigDefaults& m) {
    nlohmann::json j = nlohmann::json::object();
    // Not a structured binding: the browser build's clang 14 cannot capture one in a lambda.
    for (const auto& entry : m) {
      const std::string& key = entry.first;
      std::visit([&j, &key](const auto& x) { j[key] = x; }, entry.second);
    }
    return j.dump();
  }
  static bool set(svc::firebase::ConfigDefaults&, const FieldValue&) { return false; }
};
}  // namespace tt::detail
