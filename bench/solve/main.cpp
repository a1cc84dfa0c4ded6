// How long `tintoss solve` takes for one level from scratch (no stored run to reuse), on levels
// spread over the range, with the process count the machine can spare (TT_JOBS, default 6;
// TT_LEVELS, default a spread of eight). Solutions go to a temporary folder, never the tree's.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

int main() {
  const char* jobs = std::getenv("TT_JOBS");
  const char* levels = std::getenv("TT_LEVELS");
  const std::string out = (std::filesystem::temp_directory_path() / "tintoss-bench-solve").string();
  const std::string cmd = std::string(TINTOSS_BINARY) + " solve --fresh --levels " +
                          (levels ? levels : "1,8,15,22,30,38,46,55") + " --jobs " + (jobs ? jobs : "6") +
                          " --out " + out + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return 1;
  std::vector<double> times;
  std::string last;
  std::array<char, 512> line{};
  while (fgets(line.data(), line.size(), p)) {
    std::string l = line.data();
    std::fputs(l.c_str(), stdout);
    last = l;
    // "level 8: 3 balls, 3 stars (won at 7 s), 212 runs in 14.2 s"
    const size_t at = l.rfind(" runs in ");
    double s = 0;
    if (at != std::string::npos && std::sscanf(l.c_str() + at, " runs in %lf s", &s) == 1) times.push_back(s);
  }
  const int rc = pclose(p);
  std::filesystem::remove_all(out);
  if (times.empty()) {
    std::fprintf(stderr, "bench_solve: no level solved (exit %d)\n", rc);
    return 1;
  }
  std::sort(times.begin(), times.end());
  const double median = times.size() % 2 ? times[times.size() / 2]
                                         : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
  std::printf("solve median per level: %.1f s\n", median);
  return 0;
}
