// The desktop's Firebase: the dependency check on a real worker thread, analytics events in
// <data>/analytics.jsonl, and Remote Config served by <data>/remote_config.json. Values that a
// fetch brings are activated into <data>/remote_config_active.json, which the next launch reads
// as its active values, as the real service keeps them on the device.
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/storage/files.h"
#include "services/due_list.h"
#include "services/local_backends.h"
#include "services/services.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace svc {
namespace {

using firebase::DependencyStatus;
using firebase::LastFetchStatus;
using Values = std::map<std::string, int64_t>;

// Reads a file of key -> 64-bit integer. A missing file is `missing`; anything else that is not
// such an object is an error naming the file and the line.
bool readValues(const std::string& path, Values& out, bool& missing, std::string& error) {
  out.clear();
  missing = !tt::fileExists(path);
  if (missing) return false;
  auto bytes = tt::readFile(path, 1 << 20, &error);
  if (!bytes) return false;
  tt::JsonValue doc;  // for the lines of the messages
  tt::JsonError je;
  if (!tt::parseJson(*bytes, doc, je)) {
    error = path + ":" + std::to_string(je.line) + ": not valid JSON: " + je.message;
    return false;
  }
  if (!doc.isObject()) {
    error = path + ":" + std::to_string(doc.line) + ": expected an object of key -> integer";
    return false;
  }
  // nlohmann keeps integers exact to 64 bits (the line reader holds them as doubles). It is also
  // the stricter of the two: what only it refuses (a comment, a leading zero, a lone surrogate)
  // is not valid JSON either.
  nlohmann::json exact;
  try {
    exact = nlohmann::json::parse(*bytes);
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte counts the bytes read, the offending one included.
    const size_t end = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, bytes->size());
    const auto line = 1 + std::count(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(end), '\n');
    error = path + ":" + std::to_string(line) + ": not valid JSON";
    return false;
  }
  for (const tt::JsonMember& m : doc.object) {
    const nlohmann::json& v = exact.at(m.key);
    if (v.is_number_integer() && !v.is_number_unsigned()) out[m.key] = v.get<int64_t>();
    else if (v.is_number_unsigned()) out[m.key] = static_cast<int64_t>(v.get<uint64_t>());  // same bits
    else {
      error = path + ":" + std::to_string(m.value.line) + ": \"" + m.key +
              "\" is not a 64-bit integer";
      out.clear();
      return false;
    }
  }
  return true;
}

int64_t asLong(const firebase::ConfigValue& v) {
  if (auto* i = std::get_if<int32_t>(&v)) return *i;
  if (auto* l = std::get_if<int64_t>(&v)) return *l;
  if (auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  return 0;
}

class LocalFirebase : public firebase::FirebaseSdk, public Timed {
 public:
  LocalFirebase(tt::Engine& engine, MainThreadQueue& q, const LocalSettings::Firebase& s,
                const std::string& dataDir, std::shared_ptr<AnalyticsLog> log)
      : due_([&engine] { return engine.clock.realtimeSinceStartup; }),
        q_(q),
        s_(s),
        serverPath_(dataDir + "/remote_config.json"),
        activePath_(dataDir + "/remote_config_active.json"),
        log_(std::move(log)) {
    bool missing = false;
    std::string error;
    if (!readValues(activePath_, active_, missing, error) && !missing)
      tt::log::warn("tintoss: %s; the last launch's remote settings are not used\n", error.c_str());
  }

  ~LocalFirebase() override {
    // Ends a dependency check still waiting (as cancelled) before anything it uses goes.
    due_.clear();
  }

  Task<DependencyStatus> CheckAndFixDependenciesAsync() override {
    Task<DependencyStatus> task;
    const bool available = s_.available;
    auto worker = std::make_shared<AwaitedWorker>([task, available](bool cancelled) {
      if (cancelled) task.cancel();
      else task.complete(available ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
    });
    due_.after(s_.delay, [worker] { worker->go(); });
    return task;
  }

  void DefaultInstance() override {}

  void SetAnalyticsCollectionEnabled(bool on) override {
    std::lock_guard lock(m_);
    collecting_ = on;
  }

  void LogEvent(const std::string& name) override {
    {
      std::lock_guard lock(m_);
      if (!collecting_) return;
    }
    log_->append(name, "firebase");
  }

  Task<> SetDefaultsAsync(const firebase::ConfigDefaults& defaults) override {
    {
      std::lock_guard lock(m_);
      defaults_ = defaults;
    }
    Task<> t;
    t.complete(Unit{});
    return t;
  }

  Task<> FetchAsync(double) override {
    Task<> t;
    due_.after(s_.delay, [this, t] { fetch(t); });
    return t;
  }

  int64_t GetLongValue(const std::string& key) override {
    std::lock_guard lock(m_);
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return asLong(it->second);
    return 0;
  }

  LastFetchStatus LastFetch() override {
    std::lock_guard lock(m_);
    return lastFetch_;
  }

  Task<bool> ActivateAsync() override {
    Task<bool> t;
    std::string text;
    bool changed = false;
    {
      std::lock_guard lock(m_);
      if (!fetched_) {
        t.complete(false);
        return t;
      }
      changed = active_ != *fetched_;
      active_ = *fetched_;
      nlohmann::json j = nlohmann::json::object();
      for (const auto& [k, v] : active_) j[k] = v;
      text = j.dump() + "\n";
    }
    std::string error;
    if (!tt::atomicReplace(activePath_, text, &error)) {
      tt::log::warn("tintoss: %s; the activated remote settings last only this launch\n",
                   error.c_str());
      t.fail();
      return t;
    }
    t.complete(changed);
    return t;
  }

  void ContinueWithOnMainThread(const Task<>& task, std::function<void(Task<>)> fn) override {
    MainThreadQueue* q = &q_;
    task.continueWith([q, fn = std::move(fn)](Task<> t) { q->post([fn, t] { fn(t); }); });
  }

  void advance(double now) override { due_.advance(now); }

 private:
  DueList due_;  // first: it is cleared before the rest goes
  // Main thread, when the fetch's delay ends: the "server" answers.
  void fetch(Task<> t) {
    Values values;
    bool missing = false;
    std::string error;
    const bool ok = readValues(serverPath_, values, missing, error);
    if (!ok && !missing) tt::log::warn("tintoss: %s; the fetch failed\n", error.c_str());
    {
      std::lock_guard lock(m_);
      lastFetch_ = ok ? LastFetchStatus::Success : LastFetchStatus::Failure;
      if (ok) fetched_ = values;
    }
    if (ok) t.complete(Unit{});
    else t.fail();  // no network, or a server that answers nonsense
  }

  MainThreadQueue& q_;
  LocalSettings::Firebase s_;
  std::string serverPath_, activePath_;
  std::shared_ptr<AnalyticsLog> log_;
  std::mutex m_;  // the state below: the worker thread calls in too
  bool collecting_ = false;
  firebase::ConfigDefaults defaults_;
  Values active_;
  std::optional<Values> fetched_;
  LastFetchStatus lastFetch_ = LastFetchStatus::Pending;
};

}  // namespace

std::unique_ptr<firebase::FirebaseSdk> makeLocalFirebase(tt::Engine& engine, MainThreadQueue& queue,
                                                         const LocalSettings::Firebase& settings,
                                                         const std::string& dataDir,
                                                         std::shared_ptr<AnalyticsLog> log) {
  return std::make_unique<LocalFirebase>(engine, queue, settings, dataDir, std::move(log));
}

}  // namespace svc
