/*
 * Reaches the owning object for a component and turns changes of its enabled switch into
 * callbacks. The shortcuts need an attached component.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace tt {

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::compareTag(const std::string& t) const { return owner_->tag == t; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before the object is live only the switch changes; makeLive's pass reads it later.
  if (!owner_ || !owner_->live_ || destroyRequested()) return;
  if (on && owner_->activeInHierarchy() && !enabledCalled_) {
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    enabledCalled_ = true;
    OnEnable();
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

}  // namespace tt
