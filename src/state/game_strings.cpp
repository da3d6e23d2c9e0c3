/*
 * Fills string variables from a dictionary and keeps the music and ambience of the save point as
 * text under four fixed ids. Storing turns volumes into decimal text and restoring parses them
 * back, so both directions must use the same ids.
 */
#include "state/game_strings.h"

#include <charconv>

#include "data/audio_file.h"
#include "data/sound_manager.h"
#include "util/local_dictionary.h"

namespace {

constexpr int32_t kMusicName = 1001;
constexpr int32_t kAmbienceName = 1002;
constexpr int32_t kMusicVolume = 1003;
constexpr int32_t kAmbienceVolume = 1004;

// A whole decimal number, blanks around it allowed; 0 for anything else.
int32_t ParseVolume(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return 0;
  const size_t last = text.find_last_not_of(" \t");
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  // std::from_chars accepts a minus but no plus, so a plus is stepped over here. The test on the
  // next character keeps "+-5" from being read as -5.
  if (*begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;
  int32_t value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  // Text left over after the digits, as in "80x", or a number too large for 32 bits gives 0.
  return error == std::errc() && stop == end ? value : 0;
}

}  // namespace

std::string Game_Strings::item_dict_key(int32_t id) { return "game_string_" + std::to_string(id); }

void Game_Strings::load_from_item_dict(const Common::LocalDictionary& dictionary) {
  for (int32_t id = 0; id < kItemDictStrings; ++id) {
    auto entry = dictionary.find(item_dict_key(id));
    // An id without a usable entry keeps the value it already had.
    if (entry != dictionary.end() && !entry->second.empty()) set_Item(id, entry->second.front());
  }
}

void Game_Strings::store_save_point() {
  const RPG::SoundManager* sound = RPG::SoundManager::get_instance();
  const RPG::AudioFile* music = sound && sound->get_last_bgm_ref() ? &*sound->get_last_bgm_ref() : nullptr;
  const RPG::AudioFile* ambience = sound && sound->get_last_bgs_ref() ? &*sound->get_last_bgs_ref() : nullptr;
  const auto store_playing = [this](const RPG::AudioFile* playing, int32_t name, int32_t volume) {
    // Writing the default text when nothing plays wipes the name left by an earlier save point.
    set_Item(name, playing ? playing->name : kDefaultText);
    set_Item(volume, playing ? std::to_string(playing->volume) : kDefaultText);
  };
  store_playing(music, kMusicName, kMusicVolume);
  store_playing(ambience, kAmbienceName, kAmbienceVolume);
}

void Game_Strings::restore_save_point(RPG::BGM& bgm, RPG::BGS& bgs) const {
  // Starting from new records keeps the caller's old settings out of the fields not restored here.
  bgm = RPG::BGM();
  bgm.name = get_Item(kMusicName);
  bgm.volume = ParseVolume(get_Item(kMusicVolume));
  bgs = RPG::BGS();
  bgs.name = get_Item(kAmbienceName);
  bgs.volume = ParseVolume(get_Item(kAmbienceVolume));
}
