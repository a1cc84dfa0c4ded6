#include "services/local_backends.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "services/score_store.h"

#include <cstdio>

namespace svc {

void AnalyticsLog::append(const std::string& name, const std::string& source) {
  nlohmann::json line = {{"name", name}, {"time", utcNow()}, {"source", source}};
  const std::string text = line.dump() + "\n";
  std::lock_guard lock(m_);
  // Appended, not replaced: a log only grows, and a torn last line costs one event at most.
  std::FILE* f = std::fopen(path_.c_str(), "a");
  bool ok = f && std::fputs(text.c_str(), f) >= 0;
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok && !reported_) {
    reported_ = true;
    tt::log::warn("tintoss: %s: cannot append the analytics event; events are dropped\n",
                 path_.c_str());
  }
}

}  // namespace svc
