/*
 * Holds the current backends and the queue they deliver through, and moves both on with each
 * update. A new Services starts with the unavailable backends; installServices swaps in the chosen
 * ones, then creates the object whose pump calls update.
 */
#include "services/services.h"

#include "platform/core/game_object.h"

// queue_ is declared before b_, so it already exists when the backends receive it.
Services::Services(tt::Engine& engine) : engine_(engine), b_(svc::makeOffBackends(queue_)) {}

Services::~Services() {
  // Backends first: they join their worker threads, which may still post to the queue.
  b_ = svc::Backends{};
}

Services& Services::current() { return tt::Engine::current().subsystem<Services>(); }

void Services::install(svc::Backends backends) {
  if (backends.ads) b_.ads = std::move(backends.ads);
  if (backends.firebase) b_.firebase = std::move(backends.firebase);
  if (backends.playGames) b_.playGames = std::move(backends.playGames);
  if (backends.facebook) b_.facebook = std::move(backends.facebook);
}

void Services::update() {
  const double now = engine_.clock.realtimeSinceStartup;
  auto advance = [now](auto* sdk) {
    if (auto* timed = dynamic_cast<svc::Timed*>(sdk)) timed->advance(now);
  };
  advance(b_.ads.get());
  advance(b_.firebase.get());
  advance(b_.playGames.get());
  advance(b_.facebook.get());
  // Drained last, so whatever a backend posts while advancing runs in this same update.
  queue_.drain();
}

void ServicesPump::Update() { Services::current().update(); }

void installServices(tt::Engine& engine, svc::Mode mode) {
  Services& s = engine.subsystem<Services>();
  // Either kind of backend gets this instance's own queue, the one update drains.
  installServices(engine, mode == svc::Mode::Local ? svc::makeLocalBackends(engine, s.mainThread())
                                                   : svc::makeOffBackends(s.mainThread()));
}

void installServices(tt::Engine& engine, svc::Backends backends) {
  engine.subsystem<Services>().install(std::move(backends));
  tt::GameObject* host = engine.createObject("Services");
  host->dontDestroyOnLoad();
  host->addComponent<ServicesPump>();
}
