// Start-up: the game started as a player starts it (the main menu, a fresh save folder, the
// user's cache as a second start finds it), with a window and headless, several runs each.
// Prints the median time from starting the process to its first presented frame, and the peak
// memory (the child's resident-set high-water mark) over a start and one second of frames.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/startup/bench_startup [runs]
//
// The game writes a byte to the descriptor named in TINTOSS_FRAME_FD after each frame it
// shows. Each kind is started as often again with an empty cache folder (a player's first start:
// no glyphs, no GL programs, and none of the driver's own compiled shaders, which it keeps there
// too), and those "empty cache" starts are reported beside the warm ones, with their ratio.
//
// Half-way through the frames, the child's resident memory is read from /proc and split into
// the GL driver's own libraries (a software driver maps LLVM, tens of megabytes of code) and
// the rest, so the peak can be read against what the game itself holds.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 60;  // one second of frames after the first

struct Start {
  double firstFrameMs = -1;
  double peakMb = 0;
  double residentMb = 0;  // half-way through the run
  double driverMb = 0;    // of it, in the GL driver's libraries
  bool ok = false;
};

// A mapping belongs to the GL driver: Mesa's DRI drivers and the LLVM they compile shaders with.
bool driverLibrary(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  return name.find("_dri.so") != std::string::npos || name.rfind("libLLVM", 0) == 0 ||
         name.rfind("libGLX_mesa", 0) == 0 || name.rfind("libglapi", 0) == 0;
}

// The resident memory of a process and the part of it in the GL driver's libraries, in MB.
void residentOf(pid_t pid, double& totalMb, double& driverMb) {
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  std::string line, path;
  double total = 0, driver = 0;
  while (std::getline(smaps, line)) {
    if (line.empty()) continue;
    if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') != std::string::npos &&
        line.find(':') > line.find(' ')) {
      // "start-end perms offset dev inode [path]": a new mapping.
      std::istringstream in(line);
      std::string range, perms, offset, dev, inode;
      in >> range >> perms >> offset >> dev >> inode;
      path.clear();
      std::getline(in >> std::ws, path);
      continue;
    }
    if (line.rfind("Rss:", 0) == 0) {
      const double kb = std::atof(line.c_str() + 4);
      total += kb;
      if (driverLibrary(path)) driver += kb;
    }
  }
  totalMb = total / 1024.0;
  driverMb = driver / 1024.0;
}

Start startOnce(bool window, const fs::path& cache, const fs::path& data) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::fflush(stdout);  // or the child would print what is still buffered
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    setenv("TINTOSS_FRAME_FD", std::to_string(fds[1]).c_str(), 1);
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    std::vector<std::string> args = {TINTOSS_GAME_BINARY, "--frames", std::to_string(kFrames), "--data-dir", data.string(), "--services", "off"};
    if (!window) args.push_back("--headless");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  Start s;
  char byte = 0;
  if (read(fds[0], &byte, 1) == 1)
    s.firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  for (int frame = 1; read(fds[0], &byte, 1) == 1; ++frame)
    if (frame == kFrames / 2) residentOf(pid, s.residentMb, s.driverMb);
  close(fds[0]);
  int status = 0;
  rusage use{};
  wait4(pid, &status, 0, &use);
  s.peakMb = static_cast<double>(use.ru_maxrss) / 1024.0;
  s.ok = s.firstFrameMs >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return s;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 7;
  const fs::path tmp = fs::temp_directory_path() / ("tintoss-startup-" + std::to_string(getpid()));
  double windowMs = 0, windowColdMs = 0;
  for (bool window : {false, true}) {
    if (window && !std::getenv("DISPLAY")) {
      std::fprintf(stderr, "bench_startup: no display for the window runs (run under xvfb-run)\n");
      return 1;
    }
    const char* kind = window ? "window" : "headless";
    const fs::path cache = tmp / kind / "cache";
    std::vector<double> ms, mb, resident, driver, coldMs, coldMb;
    // Warm and empty-cache starts take turns, so a busy machine slows both alike. The first
    // start fills the warm runs' cache and is not counted.
    for (int i = 0; i <= 2 * runs; ++i) {
      // An X server with no other client (Xvfb under xvfb-run) resets itself when the last
      // one leaves, and a connection made meanwhile waits for that: up to 45 ms here, paid by
      // the next start if it came at once. A player's desktop always has clients (its window
      // manager), and nobody starts the game again within a tenth of a second: wait that out.
      if (window && i > 0) usleep(200 * 1000);
      const bool cold = i % 2 == 1;
      const fs::path data = tmp / kind / ("data" + std::to_string(i));
      const fs::path coldCache = tmp / kind / ("empty-cache" + std::to_string(i));
      const Start s = startOnce(window, cold ? coldCache : cache, data);
      std::error_code ec;
      fs::remove_all(coldCache, ec);
      if (!s.ok) {
        std::fprintf(stderr, "bench_startup: the %s run did not show a frame and exit cleanly\n", kind);
        return 1;
      }
      if (i == 0) continue;
      if (cold) {
        coldMs.push_back(s.firstFrameMs);
        coldMb.push_back(s.peakMb);
        continue;
      }
      ms.push_back(s.firstFrameMs);
      mb.push_back(s.peakMb);
      resident.push_back(s.residentMb);
      driver.push_back(s.driverMb);
    }
    std::printf("%s: first frame median %.1f ms (best %.1f, worst %.1f), peak memory median %.1f MB (worst %.1f) over %d runs\n",
                kind, median(ms), *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()),
                median(mb), *std::max_element(mb.begin(), mb.end()), runs);
    std::printf("%s, empty cache: first frame median %.1f ms (best %.1f, worst %.1f), peak memory median %.1f MB, "
                "%.2f x the warm start\n",
                kind, median(coldMs), *std::min_element(coldMs.begin(), coldMs.end()),
                *std::max_element(coldMs.begin(), coldMs.end()), median(coldMb), median(coldMs) / median(ms));
    if (window) {
      // (Headless runs end too soon to be read part-way reliably, and hold no driver.)
      std::printf("%s: resident half-way through, median %.1f MB, of which the GL driver's libraries %.1f MB\n", kind,
                  median(resident), median(driver));
      windowMs = median(ms);
      windowColdMs = median(coldMs);
      std::printf("startup peak memory (window): %.1f MB\n", median(mb));
    }
  }
  std::error_code ec;
  fs::remove_all(tmp, ec);
  std::printf("startup first frame, empty cache (window): %.1f ms\n", windowColdMs);
  std::printf("startup first frame (window): %.1f ms\n", windowMs);
  return 0;
}
