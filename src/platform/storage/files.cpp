#include "platform/storage/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace tt {
namespace {

void setError(std::string* error, const std::string& path, const char* step, int err) {
  if (error) *error = path + ": " + step + ": " + std::strerror(err);
}

std::string parentFolder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::function<void(const std::string&)>& replacedFileHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

// close() that keeps errno of an earlier failure intact for the caller's message.
void closeQuietly(int fd) {
  const int saved = errno;
  ::close(fd);
  errno = saved;
}

}  // namespace

std::string quotedText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x20 && b < 0x7f) {
      out += ch;
    } else {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0xf];
    }
  }
  return out + '"';
}

bool fileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::optional<std::string> readFile(const std::string& path, size_t maxBytes, std::string* error) {
  // O_NONBLOCK: opening a pipe for reading would otherwise wait for a writer forever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    setError(error, path, "cannot open", errno);
    return std::nullopt;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    setError(error, path, "cannot read its size", errno);
    closeQuietly(fd);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    if (error) *error = path + ": not a regular file";
    ::close(fd);
    return std::nullopt;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    if (error)
      *error = path + ": " + std::to_string(st.st_size) + " bytes, more than the " +
               std::to_string(maxBytes) + " this file may have";
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  // The size can change under us (another program writing); read to the end, one byte past the
  // limit at most, and judge the length by what was actually read.
  for (;;) {
    if (got == out.size()) {
      if (got > maxBytes) break;
      out.resize(std::min(got + 4096, maxBytes + 1));
    }
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      setError(error, path, "cannot read", errno);
      closeQuietly(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got > maxBytes) {
    if (error)
      *error = path + ": more than the " + std::to_string(maxBytes) + " bytes this file may have";
    return std::nullopt;
  }
  out.resize(got);
  return out;
}

bool atomicReplace(const std::string& path, std::string_view bytes, std::string* error) {
  // A name of our own in the same folder (rename is atomic only within one file system). pid and
  // a counter keep two writers, or two runs of the game, from sharing a temporary.
  static std::atomic<unsigned> counter{0};
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    setError(error, path, "cannot create a temporary file beside it", errno);
    return false;
  }
  auto fail = [&](const char* step) {
    const int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    setError(error, path, step, err);
    return false;
  };
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return fail("cannot flush to disk");
  const int closing = fd;
  fd = -1;
  if (::close(closing) != 0) return fail("cannot close");
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot rename the new file over it");
  // The rename itself reaches the disk only with the folder's own flush. A failure here leaves
  // the new file in place, so it is not reported: the data is written either way.
  const int dir = ::open(parentFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  if (replacedFileHook()) replacedFileHook()(path);
  return true;
}

void setReplacedFileHook(std::function<void(const std::string& path)> hook) { replacedFileHook() = std::move(hook); }

std::optional<std::string> moveAside(const std::string& path, std::string* error) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string base = path + ".unreadable-" + stamp;
  std::string target = base;
  for (int n = 2; fileExists(target); ++n) {
    if (n > 1000) {
      if (error) *error = path + ": cannot find a free name to move it aside";
      return std::nullopt;
    }
    target = base + "-" + std::to_string(n);
  }
  if (::rename(path.c_str(), target.c_str()) != 0) {
    setError(error, path, "cannot move it aside", errno);
    return std::nullopt;
  }
  return target;
}

}  // namespace tt
