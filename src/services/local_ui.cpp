/*
 * Builds UI objects in code and holds the game's sound and keys back while a card is up. A tree
 * starts from a canvas, grows by positioned children, and gets its look from image and text
 * components; a button combines all of these. The cover counts the cards that raised it: the first
 * raise pauses audio and installs an input filter, and the last lower undoes both. Each raise must
 * therefore be matched by one lower.
 */
#include "services/local_ui.h"

#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <algorithm>

namespace svc::ui {

tt::GameObject& canvas(tt::Engine& engine, const std::string& name, int sortOrder) {
  tt::GameObject* g = engine.createObject(name);
  g->dontDestroyOnLoad();
  auto* c = g->addComponent<tt::Canvas>();
  c->sortOrder = sortOrder;
  g->setActive(false);
  return *g;
}

tt::GameObject& rect(tt::GameObject& parent, const std::string& name, tt::Vec2 anchorMin,
                     tt::Vec2 anchorMax, tt::Vec2 pos, tt::Vec2 size, tt::Vec2 pivot) {
  tt::GameObject* g = parent.engine().createObject(name, &parent);
  auto* rt = g->addComponent<tt::RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return *g;
}

tt::GameObject& at(tt::GameObject& parent, const std::string& name, tt::Vec2 anchor, tt::Vec2 pos,
                   tt::Vec2 size) {
  return rect(parent, name, anchor, anchor, pos, size);
}

tt::Image& image(tt::GameObject& o, const std::string& sprite, tt::Color color) {
  auto* i = o.addComponent<tt::Image>();
  i->sprite = sprite;
  i->color = color;
  return *i;
}

tt::Text& text(tt::GameObject& o, const std::string& s, int size, tt::Color color,
               tt::TextAnchor align, bool bold) {
  auto* t = o.addComponent<tt::Text>();
  t->text = s;
  t->fontSize = size;
  t->color = color;
  t->alignment = align;
  t->bold = bold;
  // Otherwise a label could take the press meant for the button beneath it.
  t->raycastTarget = false;
  return *t;
}

tt::Button& button(tt::GameObject& parent, const std::string& name, const std::string& label,
                   tt::Vec2 anchor, tt::Vec2 pos, tt::Vec2 size, tt::Color color,
                   std::function<void()> onClick) {
  tt::GameObject& g = at(parent, name, anchor, pos, size);
  image(g, "button", color);
  auto* b = g.addComponent<tt::Button>();
  b->onClick.addListener(std::move(onClick));
  tt::GameObject& l = rect(g, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // The font follows the button's height: 84 high gives 35.28, cut to 35.
  text(l, label, static_cast<int>(size.y * 0.42f), tt::Color{1, 1, 1, 1}, tt::TextAnchor::MiddleCenter, true);
  return *b;
}

void Cover::raise() {
  // Only the first card goes on. A second pass would read the pause set by the first as the game's
  // own, and the sound would never come back.
  if (count_++ > 0) return;
  auto& audio = engine_.subsystem<tt::AudioSystem>();
  soundWasPaused_ = audio.paused();
  audio.setPaused(true);
  back_ = false;
  escapeHeld_ = true;  // a back key already held when the card came up is not a new press
  // The filter holds `this`, so the cover must stay alive until lower() replaces it.
  engine_.subsystem<tt::InputSystem>().setFilter([this](tt::RawInput& raw) {
    auto has = [](const std::vector<tt::Key>& ks) {
      return std::find(ks.begin(), ks.end(), tt::Key::Escape) != ks.end();
    };
    const bool held = has(raw.keysHeld);
    // True for one frame per press: either Escape is held now and was not before, or it went down
    // and up between two frames and shows only as a tap. Held over three frames, it counts on the
    // first alone.
    back_ = (held && !escapeHeld_) || (!held && has(raw.keysTapped));
    escapeHeld_ = held;
    raw.keysHeld.clear();
    raw.keysTapped.clear();
  });
}

void Cover::lower() {
  // A lower without a raise is ignored, and the count never goes below zero. With two cards up,
  // the first lower stops here.
  if (count_ == 0 || --count_ > 0) return;
  engine_.subsystem<tt::AudioSystem>().setPaused(soundWasPaused_);
  back_ = false;
  auto& input = engine_.subsystem<tt::InputSystem>();
  // escapeHeld_ also stays true if no input arrived since raise(); the filter below then simply
  // ends on the first frame without Escape.
  if (!escapeHeld_) {
    input.setFilter(nullptr);
    return;
  }
  // The back key that closed the card, still held, stays the card's until it is let go: the game
  // would otherwise see it go down on the next frame and pause, or ask to quit.
  input.setFilter([held = true](tt::RawInput& raw) mutable {
    // The flag lives in the lambda, not in the cover, so this filter does not depend on the
    // cover's lifetime. After the release it stays installed but lets everything through.
    if (!held) return;
    auto it = std::find(raw.keysHeld.begin(), raw.keysHeld.end(), tt::Key::Escape);
    if (it == raw.keysHeld.end()) {
      held = false;
      return;
    }
    // Only Escape is withheld; the other keys reach the game again at once.
    raw.keysHeld.erase(it);
    std::erase(raw.keysTapped, tt::Key::Escape);
  });
}

}  // namespace svc::ui
