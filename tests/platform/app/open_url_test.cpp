// The store page and the rating link leave the game only as http(s) addresses, handed to the
// desktop's opener as one argument, never through a shell. Anything else is refused before any
// program starts. A stand-in `xdg-open` on PATH records what it was given.
#include "platform/app/application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace tt {
namespace {

class OpenUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tintoss-open-url-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    log_ = dir_ / "calls.txt";
    std::ofstream(dir_ / "xdg-open") << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << log_.string() << "'\n";
    fs::permissions(dir_ / "xdg-open", fs::perms::owner_all);
    if (const char* p = std::getenv("PATH")) oldPath_ = p;
    setenv("PATH", dir_.c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    fs::remove_all(dir_);
  }
  std::string calls() const {
    std::ifstream in(log_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_, log_;
  std::string oldPath_;
};

TEST_F(OpenUrlTest, AnHttpAddressGoesToTheOpenerAsOneArgumentShellCharactersAndAll) {
  EXPECT_TRUE(Application::OpenURL("https://example.com/a b;$(touch x)&c=1"));
  EXPECT_TRUE(Application::OpenURL("http://example.com/"));
  EXPECT_EQ(calls(), "1|https://example.com/a b;$(touch x)&c=1\n1|http://example.com/\n");
  EXPECT_FALSE(fs::exists("x"));
}

TEST_F(OpenUrlTest, EverythingElseIsRefusedBeforeAnyProgramStarts) {
  const std::string refused[] = {
      "",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "ftp://example.com/",
      " https://example.com/",         // nothing in front of the scheme
      "-https://example.com/",         // never an option to the opener
      "https://example.com/\nrm -rf",  // control characters
      std::string("https://example.com/\0x", 22),
  };
  for (const std::string& url : refused) EXPECT_FALSE(Application::OpenURL(url)) << url;
  EXPECT_EQ(calls(), "");
}

}  // namespace
}  // namespace tt
