#pragma once
// A small timed scene run through the real frame loop: a camera, the controller on the object
// tagged "GameController" with its labels and time-over panel, score-can templates, a save
// manager over a fresh data folder and an audio manager whose applause can be heard.
#include "audio/audio_manager.h"
#include "game/register_game.h"
#include "match/player_health.h"
#include "persistence/save_data.h"
#include "platform/app/frame_loop.h"
#include "platform/app/headless_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/core/registry.h"
#include "services/ads_manager.h"
#include "services/leader_board_script.h"
#include "services/services.h"
#include "timed_mode/can_score_ad.h"
#include "timed_mode/time_level_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>  // getpid, for a data folder of this run

#include <filesystem>
#include <string>
#include <vector>

namespace timed_test {

// Play Games signed in at once, keeping the scores reported to it.
class RecordingPlayGames : public svc::playgames::PlayGames {
 public:
  std::vector<std::pair<int64_t, std::string>>* reports = nullptr;
  void DebugLogEnabled(bool) override {}
  void Activate() override {}
  void Authenticate(svc::playgames::SignInInteractivity,
                    std::function<void(svc::playgames::SignInStatus)> onResult) override {
    onResult(svc::playgames::SignInStatus::Success);
  }
  void ReportScore(int64_t score, const std::string& board, std::function<void(bool)> done) override {
    reports->push_back({score, board});
    done(true);
  }
  void ShowLeaderboardUI() override {}
};

// A fresh, empty data folder for the life of the object (save file and preferences).
struct TempDataFolder {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("tintoss_timed_test_" + std::to_string(::getpid()));
  TempDataFolder() {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    tt::setDataFolder(path.string());
    tt::Prefs::reload();
  }
  ~TempDataFolder() {
    tt::setDataFolder("");
    tt::Prefs::reload();
    std::filesystem::remove_all(path);
  }
  std::filesystem::path saveFile() const { return path / "data.sav"; }
};

struct TimedScene {
  TempDataFolder folder;
  tt::Engine engine;
  // 1/8 s frames: exact in binary, so whole seconds fall on frame boundaries.
  tt::HeadlessBackend backend{0.125};
  tt::FrameLoop loop{engine, backend};

  tt::Camera* camera = nullptr;
  TimeLevelManager* manager = nullptr;
  playerHealth* tracker = nullptr;  // the ordinary score
  tt::GameObject* panel = nullptr;
  tt::Text* timeText = nullptr;
  tt::Text* hitWall = nullptr;
  tt::Text* hitText = nullptr;
  tt::Text* bestText = nullptr;
  tt::AudioSource* soundFx = nullptr;
  std::vector<tt::GameObject*> templates;
  std::vector<std::pair<int64_t, std::string>> leaderboardPosts;

  TimedScene() {
    // Copies of templates need every component type registered.
    registerGameComponents();
    engine.subsystem<tt::AudioSystem>().setCapture(true);
    engine.createObject("Save")->addComponent<SaveData>();
    auto playGames = std::make_unique<RecordingPlayGames>();
    playGames->reports = &leaderboardPosts;
    svc::Backends services;
    services.playGames = std::move(playGames);
    engine.subsystem<Services>().install(std::move(services));
    tt::GameObject* ads = engine.createDormant("Ads");
    ads->addComponent<LeaderBoardScript>();
    ads->addComponent<AdsManager>();
    engine.makeLive(*ads);

    tt::GameObject* cam = engine.createObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->addComponent<tt::Camera>();
    engine.screenSize = {1280, 720};

    addTemplate("Red can", {0, 0, 0});
    addTemplate("Blue can", {0, 90, 0});
    addTemplate("Gold can", {90, 0, 0});
  }

  // Builds the controller and its screen, dormant, so a test can change fields before Awake.
  void build(int timeLimit = 60, float releaseTimeRat = 2) {
    tt::GameObject* audio = engine.createDormant("Audio");
    soundFx = audio->addComponent<tt::AudioSource>();
    auto* am = audio->addComponent<AudioManager>();
    std::vector<float> clap(44100, 0.3f);  // a second: still sounding after a frame
    am->SoundFiles = {tt::AudioClip::fromSamples("clapping", clap)};
    am->soundFx = soundFx;
    engine.makeLive(*audio);

    tracker = engine.createObject("Tracker")->addComponent<playerHealth>();
    tracker->bonusStage = true;

    tt::GameObject* canvas = engine.createObject("Canvas");
    timeText = label(canvas, "Time");
    hitWall = label(canvas, "Hits");
    panel = engine.createObject("TimeOver", canvas);
    panel->addComponent<tt::Image>();
    tt::GameObject* content = engine.createObject("Content", panel);
    hitText = label(content, "Count");
    bestText = label(content, "Best");
    panel->setActive(false);

    tt::GameObject* gc = engine.createDormant("Time Controller");
    gc->tag = "GameController";
    manager = gc->addComponent<TimeLevelManager>();
    for (auto* t : templates) manager->releaseCan.push_back(tt::Prefab(t));
    manager->TimeOverMenu = panel;
    manager->TimeText = timeText;
    manager->HitCountWall = hitWall;
    manager->HitCountText = hitText;
    manager->BestTxt = bestText;
    manager->TimeLimit = timeLimit;
    manager->releaseTimeRat = releaseTimeRat;
    manager->randomMaxZ = 14;
    manager->positionY = 3;
    engine.makeLive(*gc);
  }

  double now() const { return engine.clock.time; }
  void frame() { loop.frame(); }
  // Frames until the game clock reaches t (within rounding).
  void runTo(double t) {
    while (now() + 1e-9 < t) frame();
  }
  // Score cans copied into the scene so far.
  int released() const {
    int n = 0;
    for (auto& o : engine.objects())
      if (!o->isTemplate() && o->getComponent<canScoreAd>()) ++n;
    return n;
  }

 private:
  tt::Text* label(tt::GameObject* parent, const std::string& name) {
    return engine.createObject(name, parent)->addComponent<tt::Text>();
  }
  void addTemplate(const std::string& name, const tt::Vec3& eulerDeg) {
    tt::GameObject* t = engine.createDormant(name, nullptr, true);
    t->transform().setRotation(tt::eulerDegrees(eulerDeg));
    t->addComponent<tt::CylinderCollider>();
    auto* rb = t->addComponent<tt::Rigidbody>();
    rb->setMass(0.3f);
    t->addComponent<canScoreAd>();
    templates.push_back(t);
  }
};

// The same scene as a test fixture.
struct Timed : ::testing::Test, TimedScene {};

}  // namespace timed_test
