/*
 * Exercises the storage helpers against the real file system: choosing the data folder, replacing
 * a file atomically, bounded reading and moving a file aside. Tests with files work in their own
 * TempFolder, put bytes there with plain streams, call the helper, then compare the result, the
 * error text or the folder's entries. The data folder option, the replaced-file hook and the
 * environment outlive a single call, so the tests that change them put them back before they end.
 */
#include "platform/storage/data_folder.h"
#include "platform/storage/files.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// A file that cannot be opened reads as an empty string, so a caller that must tell absent from
// empty needs another check.
std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The stream is a temporary, so it is flushed and closed before this returns and the code under
// test sees all the bytes. An existing file is truncated first.
void spit(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Sets or clears an environment variable for one test and puts the old value back.
class EnvVar {
 public:
  // An empty optional unsets the variable, while an empty string sets it to nothing; the data
  // folder cases need both. The old value is copied before setenv, which may invalidate the
  // pointer getenv gave.
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~EnvVar() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Kept as a pointer, not copied, so the name must outlive this object; the callers pass
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataFolder, ComesFromTheOptionThenXdgThenHome) {
  TempFolder tmp;
  struct Case {
    const char* what;
    std::string option;
    std::optional<std::string> xdg;
    std::string expected;
  };
  const Case cases[] = {
      {"option wins, parents made", tmp / "a/b/opt/", tmp / "xdg", tmp / "a/b/opt"},
      {"XDG_DATA_HOME", "", tmp / "xdg/", tmp / "xdg/tintoss"},
      {"no XDG_DATA_HOME", "", std::nullopt, tmp / "home/.local/share/tintoss"},
      {"empty XDG_DATA_HOME", "", std::string(""), tmp / "home/.local/share/tintoss"},
      {"relative XDG_DATA_HOME is ignored", "", std::string("rel/data"),
       tmp / "home/.local/share/tintoss"},
  };
  EnvVar home("HOME", tmp / "home");
  for (const Case& c : cases) {
    // Restored at the end of each pass, so no case sees the value of the one before.
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    tt::setDataFolder(c.option);
    EXPECT_EQ(tt::dataFolder(), c.expected) << c.what;
    EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.what;
  }
  tt::setDataFolder("");
}

TEST(AtomicReplace, ReplacesTheWholeFileAndLeavesNoTemporary) {
  TempFolder tmp;
  const std::string path = tmp / "data.sav";
  spit(path, std::string(1000, 'o'));  // longer than the new content: nothing of it may remain
  std::string error;
  ASSERT_TRUE(tt::atomicReplace(path, "new", &error)) << error;
  EXPECT_EQ(slurp(path), "new");
  EXPECT_EQ(tmp.entries(), std::vector<std::string>{"data.sav"});
}

TEST(AtomicReplace, FailureNamesTheFileAndLeavesNothingBehind) {
  TempFolder tmp;
  const std::string path = tmp / "missing-folder/data.sav";
  std::string error;
  EXPECT_FALSE(tt::atomicReplace(path, "x", &error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_TRUE(tmp.entries().empty());
}

// The disk filling up in the middle of a write, made real with a file size limit (EFBIG), in a
// child process so the limit does not outlive the test.
TEST(AtomicReplace, AWriteThatFailsHalfwayKeepsTheOldFile) {
  TempFolder tmp;
  const std::string path = tmp / "data.sav";
  const std::string old(300, 'a');
  spit(path, old);
  auto writeUnderALimit = [&] {
    // The signal's default action would kill the child at the limit; ignored, the write fails with
    // an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};  // bytes
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const bool ok = tt::atomicReplace(path, std::string(5000, 'b'), &error);
    // The verdict travels in the exit code: 0 only if the replace failed and its error names the
    // path. std::exit does not unwind the stack, so the child never runs tmp's destructor and the
    // parent can still inspect the folder.
    std::exit(!ok && error.find(path) != std::string::npos ? 0 : 1);
  };
  EXPECT_EXIT(writeUnderALimit(), testing::ExitedWithCode(0), "");
  EXPECT_EQ(slurp(path), old);
  EXPECT_EQ(tmp.entries(), std::vector<std::string>{"data.sav"});
}

// The browser build copies the data folder to IndexedDB from this hook: it must come after the
// rename, with the new content in place, and never for a write that failed.
TEST(AtomicReplace, TheReplacedFileHookSeesOnlyCompletedWrites) {
  TempFolder tmp;
  std::vector<std::pair<std::string, std::string>> seen;  // path, its content at the call
  tt::setReplacedFileHook([&](const std::string& p) { seen.emplace_back(p, slurp(p)); });
  const std::string path = tmp / "data.sav";
  spit(path, "old");
  EXPECT_TRUE(tt::atomicReplace(path, "new"));
  EXPECT_FALSE(tt::atomicReplace(tmp / "missing-folder/data.sav", "x"));
  // The hook holds a reference to seen, so it must be cleared before seen goes out of scope.
  tt::setReplacedFileHook(nullptr);
  const std::vector<std::pair<std::string, std::string>> expected{{path, "new"}};
  EXPECT_EQ(seen, expected);
}

TEST(ReadFile, ReadsRegularFilesWithinTheLimitOnly) {
  TempFolder tmp;
  spit(tmp / "small", "12345");
  ASSERT_EQ(mkfifo((tmp / "pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(tmp / "folder");
  struct Case {
    std::string name;
    size_t limit;
    std::optional<std::string> expected;
  };
  // The limit is inclusive: the 5 bytes of "small" pass at 5 and are refused at 4.
  const Case cases[] = {
      {"small", 5, "12345"},
      {"small", 4, std::nullopt},       // over the limit
      {"pipe", 100, std::nullopt},      // would block waiting for a writer
      {"folder", 100, std::nullopt},
      {"absent", 100, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto got = tt::readFile(tmp / c.name, c.limit, &error);
    EXPECT_EQ(got, c.expected) << c.name << " limit " << c.limit;
    if (!c.expected) {
      EXPECT_NE(error.find(tmp / c.name), std::string::npos) << error;
    }
  }
}

TEST(MoveAside, KeepsEveryUnreadableFileUnderAStampedName) {
  TempFolder tmp;
  const std::string path = tmp / "data.sav";
  spit(path, "first");
  const auto a = tt::moveAside(path);
  spit(path, "second");
  // Both moves can fall within the same second, which the stamp cannot tell apart, yet the names
  // must still differ.
  const auto b = tt::moveAside(path);
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(tt::fileExists(path));
  EXPECT_NE(*a, *b);
  EXPECT_EQ(slurp(*a), "first");
  EXPECT_EQ(slurp(*b), "second");
  // data.sav.unreadable-YYYYMMDDTHHMMSSZ
  const std::string name = std::filesystem::path(*a).filename().string();
  // Only the literal's length counts here: 20 characters of prefix and 16 of stamp make 36.
  ASSERT_EQ(name.size(), std::string("data.sav.unreadable-20250101T000000Z").size()) << name;
  EXPECT_EQ(name.rfind("data.sav.unreadable-", 0), 0u) << name;
  EXPECT_EQ(name.back(), 'Z');
}

}  // namespace
