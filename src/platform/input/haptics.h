#pragma once
// Short buzzes the player feels: a gamepad's rumble (the desktop backend adds that output for
// the pads plugged in) and a phone's vibration in the browser (navigator.vibrate, where the
// browser has it). Game code asks for a pulse; whatever outputs exist give it, and none at all
// while the setting `vibration` is 0 (default 1, the settings screen's switch).
//
//   tt::Haptics::pulse(0.3f, 0.06f);  // a can hit: light and short
#include "platform/core/engine.h"

#include "platform/storage/settings_file.h"

#include <functional>
#include <vector>

namespace tt {

class Haptics : public Subsystem {
 public:
  explicit Haptics(Engine& engine);

  // The player's setting that switches every output off at 0 (the settings screen's switch).
  static constexpr Setting kSetting{"vibration", 1, 0, 1};

  // One pulse of `strength01` (0..1, clamped) for `seconds` (at most 2 s) on every output, on
  // the current engine. Nothing when vibration is off, or for a strength or time that is not
  // a positive number.
  static void pulse(float strength01, float seconds);
  static bool enabled();

  // An output gets strength 0..1 and seconds. The id removes it again.
  using Output = std::function<void(float strength01, float seconds)>;
  int addOutput(Output out);
  void removeOutput(int id);
  void send(float strength01, float seconds);

 private:
  struct Entry {
    int id;
    Output out;
  };
  std::vector<Entry> outputs_;
  int nextId_ = 1;
};

}  // namespace tt
