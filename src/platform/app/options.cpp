#include "platform/app/options.h"

#include <charconv>
#include <cmath>

namespace tt {

namespace {

bool parseInt(const std::string& s, int64_t& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

bool parseDouble(const std::string& s, double& v) {
  try {
    size_t used = 0;
    v = std::stod(s, &used);
    return used == s.size() && std::isfinite(v);
  } catch (...) {
    return false;
  }
}

}  // namespace

bool takeDataRoot(std::vector<std::string>& args, std::string& root, std::string& error) {
  root.clear();
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") break;
    if (args[i].starts_with("--data-root=")) {
      root = args[i].substr(12);
      if (root.empty()) {
        error = "option --data-root needs a value";
        return false;
      }
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i--));
    } else if (args[i] == "--data-root") {
      if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--")) {
        error = "option --data-root needs a value";
        return false;
      }
      root = args[i + 1];
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i + 2));
      --i;
    }
  }
  return true;
}

bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A value left out is not taken from the next option: "--audio-out --headless" must not
    // record into a file named --headless. An empty word is no value either.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--")) {
        error = "option " + a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fps") {
      o.fps = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--watch") {
      o.watch = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--scenes") {
      if (!value(o.scenesDir)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--audio-out") {
      if (!value(o.audioOut)) return false;
    } else if (a == "--frames") {
      int64_t n;
      if (!value(v)) return false;
      if (!parseInt(v, n) || n < 0) {
        error = "--frames takes a whole number of frames >= 0, not \"" + v + "\"";
        return false;
      }
      o.frames = n;
    } else if (a == "--dt") {
      if (!value(v)) return false;
      if (!parseDouble(v, o.dt) || o.dt <= 0 || o.dt > 1) {
        error = "--dt takes a frame step in seconds, 0 < S <= 1, not \"" + v + "\"";
        return false;
      }
      o.dtGiven = true;
    } else if (a == "--seed") {
      uint64_t n = 0;
      if (!value(v)) return false;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (ec != std::errc() || end != v.data() + v.size()) {
        error = "--seed takes a whole number from 0 to 18446744073709551615, not \"" + v + "\"";
        return false;
      }
      o.seed = n;
    } else if (a == "--window") {
      if (!value(v)) return false;
      const size_t x = v.find('x');
      int64_t w = 0, h = 0;
      if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) ||
          w < 64 || h < 64 || w > 16384 || h > 16384) {
        error = "--window takes WIDTHxHEIGHT in pixels (64 to 16384), not \"" + v + "\"";
        return false;
      }
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
    } else if (a == "--services") {
      if (!value(v)) return false;
      if (v != "local" && v != "off") {
        error = "--services takes local or off, not \"" + v + "\"";
        return false;
      }
      o.services = v;
    } else {
      error = "unknown option \"" + a + "\" (see tintoss --help)";
      return false;
    }
  }
  return true;
}

}  // namespace tt
