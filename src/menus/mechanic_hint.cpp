/*
 * Start looks through the scene once for component types that mark a mechanic and packs what it
 * finds into a bit mask. showNext sets that mask against the one kept in the preferences and puts
 * up the first card still unseen. While a card is up, Update only watches for the press that
 * closes it. Close leaves a pending mark, and Update turns that into the next showNext once the
 * pointer is up.
 */
#include "menus/mechanic_hint.h"

#include "match/game_manager.h"
#include "persistence/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input.h"
#include "platform/storage/prefs.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <string>

// A row's position is also its bit in the stored hintsSeen mask. Moving or inserting rows would
// make existing masks speak of other mechanics, so a new row belongs at the end.
const std::array<MechanicHint::Mechanic, 7>& MechanicHint::mechanics() {
  static const std::array<Mechanic, 7> m{{
      {"canBomb", "hint_bomb", "A bomb blows up the cans\naround it: hit it first!"},
      {"lift", "hint_lift", "This shelf moves: throw\nwhere the cans will be"},
      {"cageScript", "hint_cage", "Hit the red switch\nto open the cage"},
      {"liftRound", "hint_turntable", "Cans ride the turntable:\ntime your throw"},
      {"ballStoper", "hint_glass", "Glass holds the ball:\nthrow hard to break it"},
      {"magicBall", "hint_split", "This ball splits in two\njust after you throw it"},
      {"lockPosition", "hint_crate", "Knock the crate along\nits rails into the cans"},
  }};
  return m;
}

// With present 10 (bits 1 and 3) and seen 2 (bit 1), the first bit set in present alone is 3, so
// the cage is passed over and the turntable's card comes.
int MechanicHint::nextHint(unsigned present, unsigned seen) {
  for (size_t k = 0; k < mechanics().size(); ++k)
    if ((present >> k & 1u) && !(seen >> k & 1u)) return static_cast<int>(k);
  return -1;
}

void MechanicHint::Start() {
  if (card) card->setActive(false);
  shown = -1;
  present_ = 0;
  // The tutorial and the bonus stages teach nothing new.
  if (GameManager* gm = GameManager::instance.get(); gm && (gm->isTutorial() || gm->isBonusStage())) return;
  tt::Engine& engine = gameObject().engine();
  for (auto& o : engine.objects()) {
    // Templates do not count: a mechanic that exists only as a template at this moment brings no
    // card.
    if (o->isTemplate()) continue;
    for (size_t k = 0; k < mechanics().size(); ++k)
      if (o->getComponentByTypeName(std::string(mechanics()[k].component))) present_ |= 1u << k;
  }
  showNext();
}

void MechanicHint::showNext() {
  // Cleared before the search, so that when no hint is left Update stops asking each frame.
  pending_ = false;
  const unsigned seen = static_cast<unsigned>(tt::Prefs::getInt(PrefKey::hintsSeen, 0));
  const int k = nextHint(present_, seen);
  if (k < 0 || !card) return;
  const Mechanic& m = mechanics()[static_cast<size_t>(k)];
  shown = k;
  if (picture) picture->sprite = std::string(m.sprite);
  if (line) line->text = std::string(m.line);
  card->setActive(true);
  card->transform().setLocalScale(tt::Vec3(0.85f));
  tt::Tween::scale(card->transform(), tt::Vec3(1), 0.25).setRealtime(true);
  // Shown is seen: a card the player left by leaving the level does not come back.
  tt::Prefs::setInt(PrefKey::hintsSeen, static_cast<int>(seen | 1u << k));
}

void MechanicHint::Update() {
  if (shown >= 0) {
    if (tt::Input::getMouseButtonDown(0) || tt::Input::getKeyDown(tt::Key::Space) ||
        tt::Input::getKeyDown(tt::Key::Enter))
      Close();
    return;
  }
  // The next card waits for the press that closed this one to end, so its release (a click on
  // the card's button) does not close the next one at once.
  if (pending_ && !tt::Input::getMouseButton(0)) showNext();
}

void MechanicHint::Close() {
  // One tap can arrive twice, from Update's press and from the card's button; the second call
  // finds nothing shown and leaves the state alone.
  if (shown < 0) return;
  shown = -1;
  if (card) card->setActive(false);
  pending_ = true;
}

void MechanicHint::reflect(tt::TypeBuilder<MechanicHint>& b) {
  b.field("card", &MechanicHint::card)
      .field("picture", &MechanicHint::picture)
      .field("line", &MechanicHint::line)
      .field("shown", &MechanicHint::shown);
}
