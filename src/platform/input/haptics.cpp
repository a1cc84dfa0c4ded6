#include "platform/input/haptics.h"

#include "platform/storage/settings_file.h"

#include <algorithm>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace tt {

namespace {
constexpr float kLongest = 2.0f;  // seconds; a mistake elsewhere never buzzes on and on
}  // namespace

Haptics::Haptics(Engine&) {
#ifdef __EMSCRIPTEN__
  // A phone's browser vibrates for a time only; a light pulse is a shorter one. Desktop
  // browsers and iOS have no navigator.vibrate, and then nothing happens.
  addOutput([](float strength, float seconds) {
    const int ms = static_cast<int>(std::lround(seconds * 1000.0f * std::clamp(0.5f + strength * 0.5f, 0.5f, 1.0f)));
    EM_ASM({
      if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate($0);
    }, ms);
  });
#endif
}

bool Haptics::enabled() { return Settings::getBool(kSetting); }

void Haptics::pulse(float strength01, float seconds) {
  Engine* engine = Engine::currentOrNull();
  if (!engine) return;
  engine->subsystem<Haptics>().send(strength01, seconds);
}

void Haptics::send(float strength01, float seconds) {
  if (!(strength01 > 0) || !(seconds > 0) || !std::isfinite(strength01) || !std::isfinite(seconds)) return;
  if (outputs_.empty() || !enabled()) return;
  const float s = std::min(strength01, 1.0f), t = std::min(seconds, kLongest);
  // A copy: an output may remove itself (a pad unplugged as it is told to rumble).
  const std::vector<Entry> outs = outputs_;
  for (const Entry& e : outs)
    if (e.out) e.out(s, t);
}

int Haptics::addOutput(Output out) {
  outputs_.push_back({nextId_, std::move(out)});
  return nextId_++;
}

void Haptics::removeOutput(int id) {
  std::erase_if(outputs_, [id](const Entry& e) { return e.id == id; });
}

}  // namespace tt
