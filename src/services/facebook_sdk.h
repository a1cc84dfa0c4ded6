#pragma once
// The Facebook SDK as the game uses it: initialisation, app activation and the hide callback.
// Every callback arrives on the main thread (through the frame's queue).
//
// Backends: local_facebook.cpp (finishes on a later frame and records the activation in the
// analytics log), off (initialisation fails) and the tests' scripted fake.
#include <functional>

namespace svc::facebook {

class FacebookSdk {
 public:
  virtual ~FacebookSdk() = default;

  // True once the SDK has been initialised in this process.
  virtual bool IsInitialized() = 0;
  // Initialises with the app's own configuration (no stored authentication response) and calls
  // onInitComplete when done, whether or not it worked (IsInitialized then says). onHideUnity
  // is called with false when the SDK is about to cover the game and true when it is shown again.
  virtual void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) = 0;
  // Records an app-activation event for the app's Facebook analytics.
  virtual void ActivateApp() = 0;
};

}  // namespace svc::facebook
