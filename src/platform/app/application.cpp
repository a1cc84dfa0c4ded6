#include "platform/app/application.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <cstdio>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace tt {

void Application::Quit() {
  if (Engine* e = Engine::currentOrNull()) e->quitRequested = true;
}

void Application::KeepScreenOn(bool on) {
  static bool current = false;
  if (on == current) return;
  current = on;
#ifdef __EMSCRIPTEN__
  EM_ASM({ if (Module.tintossKeepAwake) Module.tintossKeepAwake(!!$0); }, on);
#endif
}

bool Application::OpenURL(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    tt::log::error("tintoss: not opening \"%s\": only http(s) addresses are opened\n", url.c_str());
    return false;
  }
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      tt::log::error("tintoss: not opening an address with control characters in it\n");
      return false;
    }
#ifdef __EMSCRIPTEN__
  // A new tab; the address goes over as a string, never as code. A blocked pop-up is no error.
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
  return true;
#else
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    tt::log::error("tintoss: cannot open %s (xdg-open is missing)\n", url.c_str());
    return false;
  }
  // xdg-open returns at once after handing the address over; do not leave a zombie behind.
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

}  // namespace tt
