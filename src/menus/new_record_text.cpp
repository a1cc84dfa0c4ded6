/*
 * Reads the stored flag once; a missing key counts as 0 and hides the banner.
 */
#include "menus/new_record_text.h"

#include "persistence/pref_keys.h"
#include "platform/core/game_object.h"
#include "platform/storage/prefs.h"

void newRecordText::Start() {
  if (tt::Prefs::getInt(PrefKey::isHighScore, 0) != 1) gameObject().setActive(false);
}
