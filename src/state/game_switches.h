#pragma once
// The global switches: on/off flags by id, set by the game content. An id that is not stored reads
// as off. Several ids have fixed meanings, with named accessors below.
#include <cstdint>

#include "state/game_keyed_store.h"

class Game_Switches : public Game_KeyedStore<int32_t, bool> {
 public:
  // Switch 6 is stored off.
  Game_Switches();

  bool get_Item(int32_t id) const { return value_or(id, false); }
  // Ids above kMaxId are ignored.
  void set_Item(int32_t id, bool value);

  // Switch 2 hides the party's followers (its two names are the same switch).
  bool get_show_followers() const { return get_Item(2); }
  void set_show_followers(bool value) { set_Item(2, value); }
  bool get_show_caterpillar() const { return get_Item(2); }
  void set_show_caterpillar(bool value) { set_Item(2, value); }
  bool get_is_plus_mode_unlocked() const { return get_Item(3); }
  bool get_is_plus_mode() const { return get_Item(4); }
  void set_is_plus_mode(bool value) { set_Item(4, value); }
  bool get_hide_equip_window() const { return get_Item(11); }
  bool get_developer_mode() const { return get_Item(16); }
  void set_developer_mode(bool value) { set_Item(16, value); }
  bool get_hide_timer() const { return get_Item(18); }
  // Picture n stays on screen across transfers.
  bool picture_is_sticky(int32_t n) const { return get_Item(61 + n); }
  bool get_hiddenOverlay() const { return get_Item(231); }
  void set_hiddenOverlay(bool value) { set_Item(231, value); }
  bool get_translation_tools() const { return get_Item(1021); }
  void set_translation_tools(bool value) { set_Item(1021, value); }
  // While switch 1022 was never stored, the store's own default.
  bool get_forceVKeyboard() const { return value_or(1022, force_vkeyboard_default); }
  void set_forceVKeyboard(bool value) { set_Item(1022, value); }
  bool get_recorded_gameplay() const { return get_Item(1023); }
  void set_recorded_gameplay(bool value) { set_Item(1023, value); }
  // The light flag kept aside while an online battle replaces the light settings.
  bool get_saved_autolight() const { return get_Item(1101); }
  void set_saved_autolight(bool value) { set_Item(1101, value); }

  // Copies the followers switch and the encounters flag of Globals::game_system into the save point.
  void store_save_point();
  // Puts them back.
  void restore_save_point();

  // Replaces the switches with the record's; switch 6 is then off, whatever the record held.
  void binary_read(Common::BinaryReader& reader) override;

  // What get_forceVKeyboard reads while switch 1022 was never stored.
  bool force_vkeyboard_default = false;
};
