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

void registerMenuComponents(tt::Registry& r) {
  r.add<MainMenu>("MainMenu")
      .field("playeButton", &MainMenu::playeButton)
      .field("LevelSelectionUI", &MainMenu::LevelSelectionUI)
      .field("ModeSlectionUI", &MainMenu::ModeSlectionUI)
      .field("FirstPanel", &MainMenu::FirstPanel)
      .field("MainUI", &MainMenu::MainUI)
      .field("soundToggle", &MainMenu::soundToggle)
      .field("HighScore", &MainMenu::HighScore)
      .field("comingSoon", &MainMenu::comingSoon)
      .field("exitPop", &MainMenu::exitPop)
      .field("rateButton", &MainMenu::rateButton)
      .field("exitButton", &MainMenu::exitButton)
      .field("gameData", &MainMenu::gameData)
      .field("boolSound", &MainMenu::boolSound)
      .field("saveScene", &MainMenu::saveScene)
      .field("UIFlag", &MainMenu::UIFlag);
  r.add<LevelSelect>("LevelSelect")
      .field("levelHolder", &LevelSelect::levelHolder)
      .field("levelContent", &LevelSelect::levelContent)
      .field("chapterGrids", &LevelSelect::chapterGrids)
      .field("chapterTexts", &LevelSelect::chapterTexts)
      .field("starsText", &LevelSelect::starsText)
      .field("progress", &LevelSelect::progress);
  r.add<LevelButton>("LevelButton")
      .field("levelTxt", &LevelButton::levelTxt)
      .field("levelButton", &LevelButton::levelButton)
      .field("lockedUI", &LevelButton::lockedUI)
      .field("StarUI", &LevelButton::StarUI)
      .field("starImg", &LevelButton::starImg);
  r.add<howToPlayMenu>("howToPlayMenu")
      .field("holder", &howToPlayMenu::holder)
      .field("Description1", &howToPlayMenu::Description1)
      .field("Description2", &howToPlayMenu::Description2)
      .field("ballWrapper", &howToPlayMenu::ballWrapper)
      .field("tutHand", &howToPlayMenu::tutHand)
      .field("FirstCan", &howToPlayMenu::FirstCan);
  r.add<tutorialCan>("tutorialCan")
      .field("tutHand1", &tutorialCan::tutHand1)
      .field("tutHand2", &tutorialCan::tutHand2)
      .field("tutHand3", &tutorialCan::tutHand3)
      .field("tutHand4", &tutorialCan::tutHand4)
      .field("can2", &tutorialCan::can2)
      .field("can3", &tutorialCan::can3)
      .field("can4", &tutorialCan::can4)
      .field("handAnim", &tutorialCan::handAnim)
      .field("handSprite", &tutorialCan::handSprite);
  r.add<handHelp>("handHelp").field("handHelper", &handHelp::handHelper);
  r.add<HandPointer>("HandPointer")
      .field("cans", &HandPointer::cans)
      .field("offset", &HandPointer::offset)
      .field("tap", &HandPointer::tap)
      .field("period", &HandPointer::period)
      .field("glide", &HandPointer::glide);
  r.add<RandomTexture>("RandomTexture")
      .field("wallPosters", &RandomTexture::wallPosters)
      .field("renderers", &RandomTexture::renderers)
      .field("transfom", &RandomTexture::transfom);
  r.add<newRecordText>("newRecordText");
  r.add<MechanicHint>("MechanicHint")
      .field("card", &MechanicHint::card)
      .field("picture", &MechanicHint::picture)
      .field("line", &MechanicHint::line)
      .field("shown", &MechanicHint::shown);
  r.add<Fps>("Fps")
      .field("screenLongSide", &Fps::screenLongSide)
      .field("boxRect.x", &Fps::boxRect, &tt::Rect::x)
      .field("boxRect.y", &Fps::boxRect, &tt::Rect::y)
      .field("boxRect.width", &Fps::boxRect, &tt::Rect::width)
      .field("boxRect.height", &Fps::boxRect, &tt::Rect::height)
      .field("style.fontSize", &Fps::style, &tt::GUIStyle::fontSize)
      .field("style.textColor", &Fps::style, &tt::GUIStyle::textColor)
      .field("frameCount", &Fps::frameCount)
      .field("elapsedTime", &Fps::elapsedTime)
      .field("frameRate", &Fps::frameRate);

  r.add<SettingsMenu>("SettingsMenu")
      .field("panel", &SettingsMenu::panel)
      .field("hideWhileOpen", &SettingsMenu::hideWhileOpen)
      .field("effectsSlider", &SettingsMenu::effectsSlider)
      .field("musicSlider", &SettingsMenu::musicSlider)
      .field("effectsText", &SettingsMenu::effectsText)
      .field("musicText", &SettingsMenu::musicText)
      .field("vibrationToggle", &SettingsMenu::vibrationToggle)
      .field("fullscreenToggle", &SettingsMenu::fullscreenToggle)
      .field("vsyncToggle", &SettingsMenu::vsyncToggle)
      .field("fpsToggle", &SettingsMenu::fpsToggle)
      .field("aimPreviewToggle", &SettingsMenu::aimPreviewToggle);
  r.add<SettingsKeeper>("SettingsKeeper").field("fpsForced", &SettingsKeeper::fpsForced);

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
