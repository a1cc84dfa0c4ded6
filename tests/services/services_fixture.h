#pragma once
// A headless engine with the scripted fake SDKs installed and the ads object (AdsManager,
// LeaderBoardScript, FirebaseAnalyticsManager) made as the persistent prefab makes it.
#include "fake_services.h"
#include "platform/app/frame_loop.h"
#include "platform/app/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "services/ads_manager.h"
#include "services/facebook_manager.h"
#include "services/firebase_analytics_manager.h"
#include "services/leader_board_script.h"

#include <gtest/gtest.h>

class ServicesFixture : public ::testing::Test {
 protected:
  ServicesFixture() : fakes(fake::Services::install(engine)) {}

  // The ads object, components in the prefab's order, all created before any Awake runs.
  tt::GameObject& makeAdsObject(const std::string& name = "AdsManager") {
    tt::GameObject* g = engine.createDormant(name);
    g->addComponent<AdsManager>();
    g->addComponent<LeaderBoardScript>();
    g->addComponent<FirebaseAnalyticsManager>();
    engine.makeLive(*g);
    return *g;
  }
  AdsManager& ads() { return *AdsManager::instance; }

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) loop.frame();
  }

  tt::Engine engine;
  fake::Services fakes;
  tt::HeadlessBackend backend{1.0 / 60.0};
  tt::FrameLoop loop{engine, backend};
};
