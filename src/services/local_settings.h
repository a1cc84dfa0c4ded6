#pragma once
// <data>/services.json: how the desktop's stand-in services behave, so every path of the game can
// be seen without a phone. Every key is optional; a missing file is all defaults:
//
//   { "ads":       { "fill": true,          // false: no ad ever fills ("No fill")
//                    "failToLoad": false,   // loads fail ("Network error")
//                    "failToShow": false,   // shows fail: nothing appears
//                    "loadDelay": 0.5 },    // seconds from a request to its outcome
//     "firebase":  { "available": true,     // false: the dependency check reports unavailable
//                    "delay": 0.25 },       // seconds for the check, and again for the fetch
//     "playGames": { "signIn": "success",   // or "cancel", "fail"
//                    "player": "You",       // the local profile's name on the leaderboards
//                    "delay": 0.5 },
//     "facebook":  { "initialize": true } } // false: initialisation fails
//
// A file that cannot be read, is not valid JSON, or has a key it does not know or of the wrong
// type gives one stderr line naming the file and the line, and every service is then the
// unavailable one.
#include <string>

namespace svc {

struct LocalSettings {
  struct Ads {
    bool fill = true;
    bool failToLoad = false;
    bool failToShow = false;
    double loadDelay = 0.5;
  } ads;
  struct Firebase {
    bool available = true;
    double delay = 0.25;
  } firebase;
  struct PlayGames {
    std::string signIn = "success";
    std::string player = "You";
    double delay = 0.5;
  } playGames;
  struct Facebook {
    bool initialize = true;
  } facebook;
};

// False (with the message) when the file is there but unusable; `out` is then the defaults.
bool readLocalSettings(const std::string& path, LocalSettings& out, std::string& error);

}  // namespace svc
