#include "services/facebook_manager.h"

#include "platform/time/time.h"
#include "services/services.h"

#include <cstdio>

void FacebookManager::Awake() {
  svc::facebook::FacebookSdk& fb = Services::current().facebook();
  if (fb.IsInitialized()) {
    fb.ActivateApp();
    return;
  }
  fb.Init(&FacebookManager::InitCallback, &FacebookManager::OnHideUnity);
}

void FacebookManager::InitCallback() {
  svc::facebook::FacebookSdk& fb = Services::current().facebook();
  if (fb.IsInitialized()) fb.ActivateApp();
  else std::fputs("Failed to Initialize the Facebook SDK\n", stderr);
}

void FacebookManager::OnHideUnity(bool isGameShown) {
  // Also over the game's own pause: the SDK's screen has gone, so the game runs again.
  tt::Time::setTimeScale(isGameShown ? 1.0f : 0.0f);
}
