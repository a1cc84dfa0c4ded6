#include "platform/ui/focus_navigator.h"

#include "platform/core/game_object.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tt {

Rect FocusNavigator::screenRectOf(const Selectable& s) { return uiRectOf(s.gameObject()).screenBounds(); }

bool FocusNavigator::isReachable(const Selectable& s) const {
  if (!s.accepts() || s.destroyRequested()) return false;
  const Rect r = screenRectOf(s);
  const Vec2 c = r.center(), screen = engine_.screenSize;
  if (!(r.width > 0 && r.height > 0) || c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) return false;
  UISystem* ui = engine_.findSubsystem<UISystem>();
  return ui && ui->selectableAt(c) == &s;
}

std::vector<Selectable*> FocusNavigator::reachable() const {
  std::vector<Selectable*> out;
  if (!engine_.findSubsystem<UISystem>()) return out;
  engine_.forEach<Selectable>([&](Selectable& s) {
    if (isReachable(s)) out.push_back(&s);
  });
  // Reading order: rows from the top (centres within half the lower one's height share a
  // row), each row from the left.
  std::vector<std::pair<Selectable*, Rect>> withRects;
  for (Selectable* s : out) withRects.emplace_back(s, screenRectOf(*s));
  std::stable_sort(withRects.begin(), withRects.end(),
                   [](const auto& a, const auto& b) { return a.second.center().y > b.second.center().y; });
  out.clear();
  for (size_t i = 0; i < withRects.size();) {
    size_t j = i + 1;
    const Rect& first = withRects[i].second;
    while (j < withRects.size() &&
           first.center().y - withRects[j].second.center().y <=
               0.5f * std::min(first.height, withRects[j].second.height))
      ++j;
    std::stable_sort(withRects.begin() + static_cast<long>(i), withRects.begin() + static_cast<long>(j),
                     [](const auto& a, const auto& b) { return a.second.center().x < b.second.center().x; });
    for (size_t k = i; k < j; ++k) out.push_back(withRects[k].first);
    i = j;
  }
  return out;
}

Selectable* FocusNavigator::focused() const {
  Selectable* s = focus_.get();
  return s && isReachable(*s) ? s : nullptr;
}

void FocusNavigator::focus(Selectable* s, bool show) {
  focus_ = s;
  if (show) visible_ = true;
}

Selectable* FocusNavigator::nearest(const Selectable& from, NavAction direction, const std::vector<Selectable*>& among) {
  const Rect a = screenRectOf(from);
  // The direction as an axis (0: x, 1: y) and a sign.
  const int axis = direction == NavAction::Left || direction == NavAction::Right ? 0 : 1;
  const float sign = direction == NavAction::Right || direction == NavAction::Up ? 1.0f : -1.0f;
  // Widgets straight that way (overlapping the focused one across the direction, as buttons of
  // one row do) come first, the nearest of them; only when there is none, the others, their
  // sideways gap counting three times.
  Selectable* best = nullptr;
  bool bestInLine = false;
  float bestScore = std::numeric_limits<float>::infinity();
  for (Selectable* s : among) {
    if (s == &from) continue;
    const Rect b = screenRectOf(*s);
    const float along = (b.center()[axis] - a.center()[axis]) * sign;
    if (along <= 1.0f) continue;  // not that way
    const int other = 1 - axis;
    const float gap = std::max(0.0f, std::max(a.min()[other], b.min()[other]) - std::min(a.max()[other], b.max()[other]));
    const float offset = std::fabs(b.center()[other] - a.center()[other]);
    const bool inLine = gap <= 0;
    // A little of the centres' offset breaks ties.
    const float score = along + 3.0f * gap + 0.5f * offset;
    if ((inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
      bestScore = score;
      bestInLine = inLine;
      best = s;
    }
  }
  return best;
}

Selectable* FocusNavigator::firstChoice(const std::vector<Selectable*>& among) {
  // A screen with a list (the cells of a GridLayout) starts at its first entry.
  for (Selectable* s : among)
    if (const Transform* p = s->transform().parent(); p && p->gameObject().getComponent<GridLayout>()) return s;
  // Else the biggest widget is the screen's main one (PLAY); among widgets of about one size
  // the last in reading order, where a panel puts the way on (NEXT, RESUME) and a question its
  // safe answer (NO).
  float biggest = 0;
  for (Selectable* s : among) biggest = std::max(biggest, screenRectOf(*s).width * screenRectOf(*s).height);
  Selectable* best = nullptr;
  for (Selectable* s : among) {
    const Rect r = screenRectOf(*s);
    if (r.width * r.height * 1.2f >= biggest) best = s;
  }
  return best;
}

void FocusNavigator::act(NavAction a, const std::vector<Selectable*>& among) {
  Selectable* cur = focused();
  if (!cur) return;
  switch (a) {
    case NavAction::Press:
      cur->tap();
      return;
    case NavAction::Next:
    case NavAction::Previous: {
      const auto it = std::find(among.begin(), among.end(), cur);
      const long n = static_cast<long>(among.size());
      long i = it == among.end() ? 0 : it - among.begin();
      i = (i + (a == NavAction::Next ? 1 : n - 1)) % n;
      focus_ = among[static_cast<size_t>(i)];
      return;
    }
    default: break;
  }
  if (auto* slider = dynamic_cast<Slider*>(cur); slider && (a == NavAction::Left || a == NavAction::Right)) {
    slider->step(a == NavAction::Right ? 1 : -1);
    return;
  }
  if (Selectable* next = nearest(*cur, a, among)) focus_ = next;
}

void FocusNavigator::update() {
  InputSystem& in = engine_.subsystem<InputSystem>();
  if (in.pointerUsed()) visible_ = false;
  yielded_ = yield_;
  yield_ = false;
  if (yielded_) return;
  const bool keys = in.keysUsed();
  const bool any = in.anyNavigation();
  if (!keys && !any && (!visible_ || focused())) return;
  if (auto* ui = engine_.findSubsystem<UISystem>()) ui->applyLayouts();  // a list laid out this frame
  const std::vector<Selectable*> among = reachable();
  // Out of reach (closed, covered, another scene): the screen's own first choice.
  if (!focused()) focus_ = firstChoice(among);
  if (!visible_) {
    // The first key after the pointer shows where the focus is, and does nothing else.
    visible_ = keys || any;
    return;
  }
  if (among.empty()) return;
  static constexpr NavAction kOrder[] = {NavAction::Up,   NavAction::Down,     NavAction::Left, NavAction::Right,
                                         NavAction::Next, NavAction::Previous, NavAction::Press};
  for (NavAction a : kOrder)
    if (in.navigated(a)) act(a, among);
  // (Press comes last: its tap may close the screen the others moved on.)
}

}  // namespace tt
