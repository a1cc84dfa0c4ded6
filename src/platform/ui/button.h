#pragma once
// A push button. A press that began on it fires onClick when it is released over it again
// (sliding off before letting go cancels, as players expect of a touch screen), and only
// while it is interactable, active and enabled at the moment of release.
//
// A press runs, in order: the scene-set calls (onClickTargets/onClickMethods), the named
// handlers code added, then onClick's handlers. Code that makes a button do a game operation
// adds it under the operation's name, so input scripts can press it as `click Type.Operation`:
//
//   button->addOnClick("GameManager.ExtraBall", [gm] { gm->ExtraBall(); });
//   button->addOnClick(tt::callText("LevelSelect.LoadLevel", n), [=] { select->LoadLevel(n); });
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

#include <functional>
#include <string>
#include <vector>

namespace tt {

class Button : public Selectable {
 public:
  static void reflect(tt::TypeBuilder<Button>& b);  // its fields for scene files and scripts
  UIEvent<> onClick;
  std::vector<Ref<GameObject>> onClickTargets;
  std::vector<std::string> onClickMethods;

  // A handler that does the named call ("Type.Operation" or "Type.Operation(ARG)", as a scene
  // file writes it; see callText in actions.h).
  void addOnClick(std::string operation, std::function<void()> handler);
  void removeNamedHandlers() { named_.clear(); }
  // The calls a press makes: the scene-set methods (whatever their targets) and the named handlers.
  std::vector<std::string> operations() const override;

  // What a tap on it does: the scene-set calls, the named handlers, then onClick's handlers,
  // when it accepts presses. True when it fired. Input scripts press buttons through this.
  bool click();
  bool tap() override { return click(); }

  void listBindings(std::vector<std::pair<std::string, Bindings>>& out) const override {
    out.push_back({"onClick", {&onClickTargets, &onClickMethods}});
  }

 protected:
  void pointerUp(Vec2, bool inside) override {
    if (inside) click();
  }

 private:
  struct Named {
    std::string operation;
    std::function<void()> handler;
  };
  std::vector<Named> named_;
};

}  // namespace tt
