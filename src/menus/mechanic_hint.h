#pragma once
// The card that introduces a level mechanic the first time a level with it is played: a small
// picture and one line ("Hit the red switch to open the cage"). Each card shows once for a
// data folder (the preference "hintsSeen" keeps which were shown); a level with two new
// mechanics shows them one after the other. The card does not hold the game: it stands over the
// top of the screen, clear of the ball, and goes at the first tap anywhere (a press on the ball
// goes on to the throw), a press on the card itself (a Button), or Space or Enter.
//
// The level screen (prefabs/level_ui.json) holds one, its card hidden. Tutorial and bonus stages
// show none.
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <array>
#include <string_view>

namespace tt {
class GameObject;
class Image;
class Text;
}  // namespace tt

class MechanicHint : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<MechanicHint>& b);  // its fields for scene files and scripts
  struct Mechanic {
    std::string_view component;  // the registered component type that marks the mechanic
    std::string_view sprite;     // the card's picture
    std::string_view line;       // the card's words
  };
  // In the order the cards come when a level has several new ones.
  static const std::array<Mechanic, 7>& mechanics();
  // The first of the mechanics in `present` (bit k for mechanics()[k]) not in `seen`; -1 none.
  static int nextHint(unsigned present, unsigned seen);

  tt::Ref<tt::GameObject> card;  // hidden until a hint is due
  tt::Ref<tt::Image> picture;
  tt::Ref<tt::Text> line;
  int shown = -1;                // mechanics() index on the card now, -1 none

  void Start() override;
  void Update() override;
  // Closes the card; the next new mechanic's card follows once the pointer is up.
  void Close();

  // Bits of the mechanics this level has (found once, at the start).
  unsigned present() const { return present_; }

 private:
  void showNext();
  unsigned present_ = 0;
  bool pending_ = false;  // a card may follow the one just closed
};
