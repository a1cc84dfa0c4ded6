/*
 * Ties the menu classes to the strings by which data refers to them. The registry part gives each
 * component type its name; the actions part gives button operations names of the form type, dot,
 * method. The two parts do not depend on each other here, but a component driven by a button needs
 * an entry in both.
 */
#include "menus/register_menus.h"

#include "menus/fps.h"
#include "menus/hand_help.h"
#include "menus/hand_pointer.h"
#include "menus/how_to_play_menu.h"
#include "menus/level_button.h"
#include "menus/level_select.h"
#include "menus/main_menu.h"
#include "menus/mechanic_hint.h"
#include "menus/new_record_text.h"
#include "menus/random_texture.h"
#include "menus/settings_menu.h"
#include "menus/tutorial_can.h"
#include "persistence/save_data.h"
#include "platform/core/registry.h"
#include "platform/core/animator.h"
#include "platform/ui/actions.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

// These strings are looked up elsewhere, for instance by checkMenuRules, which asks for "MainMenu"
// or "RandomTexture" by name. The compiler does not connect the two, so a renamed entry has to be
// changed in both places.
void registerMenuComponents(tt::Registry& r) {
  r.add<MainMenu>("MainMenu");
  r.add<LevelSelect>("LevelSelect");
  r.add<LevelButton>("LevelButton");
  r.add<howToPlayMenu>("howToPlayMenu");
  r.add<tutorialCan>("tutorialCan");
  r.add<handHelp>("handHelp");
  r.add<HandPointer>("HandPointer");
  r.add<RandomTexture>("RandomTexture");
  r.add<newRecordText>("newRecordText");
  r.add<MechanicHint>("MechanicHint");
  r.add<Fps>("Fps");

  r.add<SettingsMenu>("SettingsMenu");
  r.add<SettingsKeeper>("SettingsKeeper");

  // The table is global, not part of the registry passed in. Bound methods may take nothing, a
  // bool or a string. The cast on howToPlayMenu::NextBtn fixes the signature that is bound, the
  // one taking a string.
  tt::Actions& a = tt::Actions::global();
  a.add("MainMenu.SelectMode", &MainMenu::SelectMode)
      .add("MainMenu.PlaySave", &MainMenu::PlaySave)
      .add("MainMenu.LevelBack", &MainMenu::LevelBack)
      .add("MainMenu.QuitGame", &MainMenu::QuitGame)
      .add("MainMenu.ExitConfirm", &MainMenu::ExitConfirm)
      .add("MainMenu.SoundToggle", &MainMenu::SoundToggle)
      .add("MainMenu.ShowLeaderBoard", &MainMenu::ShowLeaderBoard)
      .add("MainMenu.RateUs", &MainMenu::RateUs)
      .add("MainMenu.UrlOpen", &MainMenu::UrlOpen)
      .add("MainMenu.Leaderboard", &MainMenu::Leaderboard)
      .add("LevelSelect.LoadLevel", &LevelSelect::LoadLevel)
      .add("MechanicHint.Close", &MechanicHint::Close)
      .add("howToPlayMenu.NextBtn", static_cast<void (howToPlayMenu::*)(const std::string&)>(&howToPlayMenu::NextBtn))
      .add("howToPlayMenu.SkipBtn", &howToPlayMenu::SkipBtn)
      .add("SettingsMenu.Open", &SettingsMenu::Open)
      .add("SettingsMenu.Close", &SettingsMenu::Close);
}
