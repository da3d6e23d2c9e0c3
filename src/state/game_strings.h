#pragma once
// The string variables: texts by id, set by the game content. An id that is not stored reads as
// kDefaultText. Ids 0-99 come from the item dictionary after every load and at every new game.
#include <cstdint>
#include <string>

#include "state/game_keyed_store.h"

namespace Common {
class LocalDictionary;
}
namespace RPG {
class BGM;
class BGS;
}  // namespace RPG

class Game_Strings : public Game_KeyedStore<int32_t, std::string> {
 public:
  // What an id reads as while nothing is stored there; as the beta language it means none.
  static constexpr const char* kDefaultText = "";
  // The ids filled from the item dictionary: 0 to kItemDictStrings - 1.
  static constexpr int32_t kItemDictStrings = 100;

  // The item dictionary key of string variable id.
  static std::string item_dict_key(int32_t id);

  std::string get_Item(int32_t id) const { return value_or(id, kDefaultText); }
  // An id above kMaxId stores nothing and throws std::out_of_range.
  void set_Item(int32_t id, std::string value) { store_below_ceiling(id, std::move(value)); }

  // Ids 0-99 = the first text of their item dictionary entry, where there is one.
  void load_from_item_dict(const Common::LocalDictionary& dictionary);

  // The music and the ambience now playing go to the save point (names at 1001 and 1002, volumes
  // as decimal text at 1003 and 1004); with nothing playing, kDefaultText.
  void store_save_point();
  // The save point's music and ambience, for the caller to play; a volume that is not a number
  // gives 0.
  void restore_save_point(RPG::BGM& bgm, RPG::BGS& bgs) const;

  // The code of the community-translation language; kDefaultText for none.
  std::string get_beta_lang() const { return get_Item(1011); }
  void set_beta_lang(std::string code) { set_Item(1011, std::move(code)); }
};
