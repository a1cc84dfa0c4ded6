/*
 * Loads the service settings from a JSON file over built-in defaults and turns a problem into one
 * "path:line: message" string. The sections are looked up first, then unknown keys are refused,
 * and only then are values read. The value readers treat an absent section or key as success and
 * leave the default alone, so they can be chained with && and stop at the first bad value. Values
 * gather in a local copy that reaches the caller only when everything has passed.
 */
#include "services/local_settings.h"

#include "platform/core/json.h"
#include "platform/storage/files.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace svc {
namespace {

// Holds references to the caller's path and error strings, so it must not outlive the call that
// made it.
struct Reader {
  const std::string& path;
  std::string& error;

  // The result is false every time, so a check can record its message and give up in one return
  // statement.
  bool fail(const tt::JsonValue& at, const std::string& what) {
    error = path + ":" + std::to_string(at.line) + ": " + what;
    return false;
  }
  // Null means absent or of the wrong type; ok tells the two apart. It is only ever lowered here,
  // so one flag can serve several lookups in a row, and a later bad section replaces the message
  // of an earlier one.
  const tt::JsonValue* section(const tt::JsonValue& doc, const char* name, bool& ok) {
    const tt::JsonValue* s = doc.get(name);
    if (s && !s->isObject()) ok = fail(*s, std::string("\"") + name + "\" must be an object");
    return s && s->isObject() ? s : nullptr;
  }
  bool flag(const tt::JsonValue* s, const char* key, bool& out) {
    const tt::JsonValue* v = s ? s->get(key) : nullptr;
    if (!v) return true;
    if (!v->isBool()) return fail(*v, std::string("\"") + key + "\" must be true or false");
    out = v->boolean;
    return true;
  }
  bool seconds(const tt::JsonValue* s, const char* key, double& out) {
    const tt::JsonValue* v = s ? s->get(key) : nullptr;
    if (!v) return true;
    // Both ends are allowed: 0 and 3600 pass, -0.5 and 3601 do not. The isfinite test is needed
    // for NaN, which would slip through both comparisons.
    if (!v->isNumber() || !std::isfinite(v->number) || v->number < 0 || v->number > 3600)
      return fail(*v, std::string("\"") + key + "\" must be seconds from 0 to 3600");
    out = v->number;
    return true;
  }
  // A misspelt key would otherwise be ignored without a word, and the setting it meant with it.
  bool onlyKnown(const tt::JsonValue& obj, std::initializer_list<const char*> keys, const char* in) {
    // Stops at the first unknown key and lists the valid ones. A key "speed" under ads gives:
    // "speed" is not a setting of "ads" (fill, failToLoad, failToShow, loadDelay). For the top
    // level `in` is null and the "of" part is left out.
    for (const tt::JsonMember& m : obj.object) {
      if (std::find_if(keys.begin(), keys.end(), [&](const char* k) { return m.key == k; }) != keys.end())
        continue;
      std::string list;
      for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
      return fail(m.value, "\"" + m.key + "\" is not a setting" +
                               (in ? std::string(" of \"") + in + "\"" : std::string()) + " (" + list + ")");
    }
    return true;
  }
  bool text(const tt::JsonValue* s, const char* key, std::string& out) {
    const tt::JsonValue* v = s ? s->get(key) : nullptr;
    if (!v) return true;
    if (!v->isString()) return fail(*v, std::string("\"") + key + "\" must be a string");
    out = v->string;
    return true;
  }
};

}  // namespace

bool readLocalSettings(const std::string& path, LocalSettings& out, std::string& error) {
  // Reset before anything can fail, so each early return leaves the caller with defaults rather
  // than old values.
  out = LocalSettings{};
  if (!tt::fileExists(path)) return true;
  auto bytes = tt::readFile(path, 1 << 20, &error);
  if (!bytes) return false;
  tt::JsonValue doc;
  tt::JsonError je;
  if (!tt::parseJson(*bytes, doc, je)) {
    error = path + ":" + std::to_string(je.line) + ": " + je.message;
    return false;
  }
  Reader r{path, error};
  if (!doc.isObject()) return r.fail(doc, "expected an object of service settings");
  LocalSettings s;
  if (!r.onlyKnown(doc, {"ads", "firebase", "playGames", "facebook"}, nullptr)) return false;
  bool ok = true;
  const tt::JsonValue* ads = r.section(doc, "ads", ok);
  const tt::JsonValue* fb = r.section(doc, "firebase", ok);
  const tt::JsonValue* pg = r.section(doc, "playGames", ok);
  const tt::JsonValue* face = r.section(doc, "facebook", ok);
  // onlyKnown takes a reference, so each absent section has to be skipped before its pointer is
  // dereferenced.
  ok = ok && (!ads || r.onlyKnown(*ads, {"fill", "failToLoad", "failToShow", "loadDelay"}, "ads")) &&
       (!fb || r.onlyKnown(*fb, {"available", "delay"}, "firebase")) &&
       (!pg || r.onlyKnown(*pg, {"signIn", "player", "delay"}, "playGames")) &&
       (!face || r.onlyKnown(*face, {"initialize"}, "facebook"));
  ok = ok && r.flag(ads, "fill", s.ads.fill) && r.flag(ads, "failToLoad", s.ads.failToLoad) &&
       r.flag(ads, "failToShow", s.ads.failToShow) && r.seconds(ads, "loadDelay", s.ads.loadDelay) &&
       r.flag(fb, "available", s.firebase.available) && r.seconds(fb, "delay", s.firebase.delay) &&
       r.text(pg, "signIn", s.playGames.signIn) && r.text(pg, "player", s.playGames.player) &&
       r.seconds(pg, "delay", s.playGames.delay) && r.flag(face, "initialize", s.facebook.initialize);
  // The default "success" passes, so getting inside means the file itself gave signIn; pg and its
  // member are therefore not null. The match is exact: "Success" is refused.
  if (ok && s.playGames.signIn != "success" && s.playGames.signIn != "cancel" &&
      s.playGames.signIn != "fail")
    ok = r.fail(*pg->get("signIn"), "\"signIn\" must be \"success\", \"cancel\" or \"fail\"");
  if (!ok) return false;
  out = s;
  return true;
}

}  // namespace svc
