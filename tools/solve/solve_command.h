#pragma once
// `tintoss solve`: finds throws that win levels and stores them as input scripts, and
// `tintoss solve --check`: replays the stored ones (what CI runs).
//
//   tintoss solve --levels A-B[,C-D...] [--jobs N (default: the usable processors)] [--budget S] [--fresh] [--scenes DIR] [--out DIR]
//   tintoss solve --check --levels A-B[,...] [--jobs N] [--scenes DIR] [--out DIR]
// --levels all: every scene of the build list whose file is in levels/ (levels, bonus stages).
// A level whose stored run still wins keeps it (its header is refreshed) unless --fresh; --out
// puts the solutions elsewhere than <scenes>/solutions (the benchmark does).
#include <string>
#include <vector>

namespace solve {

// Exit code: 0 all solved (or all checks passed) or --help, 1 some level was not, 2 bad options
// or scenes. Options take "--name=value" and end at "--" (see tt::OptionReader).
int runSolveCommand(const std::vector<std::string>& args);

// The processors this process may run on (its affinity mask), at least 1: --jobs's default.
int usableProcessors();

// "1-60,62,63-64" -> the build indexes; false with `error` on anything else.
bool parseLevelList(const std::string& text, std::vector<int>& out, std::string& error);

// A hash of a scene file and every file it includes (names relative to `scenesDir`, contents).
// Empty with `error` when the scene does not load.
std::string sceneHash(const std::string& scenePath, const std::string& scenesDir, std::string& error);

}  // namespace solve
