/*
 * Plays one script in a child process and gathers what it printed. runGame writes the script into
 * a temporary folder, spawns the game with its output on a pipe, reads that pipe to its end, then
 * reaps the child and judges the run by its exit status. The order matters: the pipe is drained
 * before the wait, and the folder lives until runGame returns because the error text is read from
 * it last.
 */
#include "game_run.h"

#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace solve {

namespace {

// A folder of its own for one run (its data folder and script), removed when the run ends.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X's in the string's own buffer. When it fails path_ stays empty, which
    // runGame takes as its sign to give up.
    std::string pattern = (fs::temp_directory_path() / "tintoss-run-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Steps back one newline per line wanted, after dropping trailing newlines and spaces: "a\nb\nc\n"
// with n = 2 gives "b\nc".
std::string lastLines(const std::string& text, int n) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == ' ')) --end;
  size_t start = end;
  for (int k = 0; k < n && start > 0; ++k) {
    start = text.rfind('\n', start - 1);
    if (start == std::string::npos) {
      start = 0;
      break;
    }
  }
  if (start > 0) ++start;
  return text.substr(start, end - start);
}

}  // namespace

RunResult runGame(const GameBinary& game, const RunRequest& r) {
  RunResult result;
  TempDir tmp;
  if (tmp.path().empty()) {
    result.error = "cannot make a temporary folder";
    return result;
  }
  const std::string scriptPath = tmp.path() + "/run.txt", errPath = tmp.path() + "/stderr.txt";
  {
    // The inner scope closes the stream, so the whole script is on disk before the child starts.
    std::ofstream s(scriptPath);
    s << r.script;
  }
  // A script ends with quit; the frame cap only stops a run whose quit never comes.
  const std::string dt = r.frameStep.empty() ? std::string(kFrameStep) : r.frameStep;
  // Fifteen seconds of slack after the last event: 0.1 s at a step of 0.02 gives 755 frames.
  // std::stod throws when the step is not a number.
  const long frames = std::lround((r.lastEventTime + 15.0) / std::stod(dt));
  std::vector<std::string> args = {game.path,   "--headless", "--dt",  dt, "--seed", kSeed,
                                   "--scene",   std::to_string(r.scene), "--script", scriptPath,
                                   "--data-dir", tmp.path() + "/data", "--frames", std::to_string(frames)};
  if (!r.player.empty()) {
    args.push_back("--player");
    args.push_back(r.player);
  }
  if (!game.scenesDir.empty()) {
    args.push_back("--scenes");
    args.push_back(game.scenesDir);
  }
  // These pointers lead into the strings of args, so args must not change from here until the
  // spawn.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) {
    result.error = "cannot make a pipe";
    return result;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  posix_spawn_file_actions_addclose(&fa, out[1]);
  // Errors go to a file rather than a second pipe, so reading one pipe to its end cannot leave the
  // child stuck on the other.
  posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, game.path.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // The parent must drop its own write end, or the read below would never see the end of the
  // output.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    result.error = "cannot start " + game.path;
    return result;
  }
  std::string text;
  char buf[65536];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != '{') continue;  // dumps are JSON objects; anything else is chatter
    // A line that looks like an object but does not parse is dropped, so dumps can hold fewer
    // entries than the script asked for.
    try {
      result.dumps.push_back(nlohmann::json::parse(line));
    } catch (const nlohmann::json::exception&) {
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    result.ok = true;
  } else {
    // The dumps read so far stay in the result on failure too; the signal or exit code is named
    // only when stderr was empty.
    std::string err = lastLines(readAll(errPath), 3);
    if (err.empty())
      err = WIFSIGNALED(status) ? "the game died of signal " + std::to_string(WTERMSIG(status))
                                : "the game exited with " + std::to_string(WEXITSTATUS(status));
    result.error = err;
  }
  return result;
}

std::string replayCommand(int scene, const std::string& scriptPath) {
  return std::string("tintoss --dt ") + kFrameStep + " --seed " + kSeed + " --scene " + std::to_string(scene) +
         " --script " + scriptPath;
}

}  // namespace solve
