#pragma once
// The global audio pause of the current engine, for game code: while on, every sound source is
// silent, music included (see AudioSystem::setPaused).
namespace tt {

struct AudioListener {
  static bool pause();
  static void setPause(bool on);
};

}  // namespace tt
