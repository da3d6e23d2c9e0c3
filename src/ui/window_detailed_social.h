#pragma once
// The full-screen profile of another player: given a name it asks the game server for the
// player's detailed social data, then for the player's public party record, and draws the name
// with rank badges, device icons, four battlers, the ladder standing, a few statistics, the
// equipped perks, the achievement grid with its score gauge and the completion gauge.
//
// Threads: both replies arrive on worker threads and are applied on the game thread. A reply
// for another player than the one now shown (a late answer to an earlier request) is dropped.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/window_base.h"

namespace platform {
class Texture2D;
}

class Window_DetailedSocial : public Window_Base {
 public:
  static constexpr int32_t kAchievementFlagCount = 70;
  static constexpr int32_t kPerkSlotCount = 8;
  static constexpr float kAchievementWeight = 0.7f;
  // The reply's prefix length: the success text the parser cuts off.
  static constexpr size_t kPrefixLength = 8;
  static constexpr char kFieldSeparator = '~';
  // The flags text of a player without any achievement.
  static constexpr const char* kNoFlags = "none";
  // Device icons start here on the rank sheet; the kind is added.
  static constexpr int32_t kDeviceIconBase = 213;
  // Perks that change what the profile shows: one dresses the battlers alike, one hides the perks.
  static constexpr int32_t kUniformPerk = 20;
  static constexpr int32_t kHiddenPerksPerk = 74;
  static constexpr std::array<int32_t, 4> kUniformCostumes = {110, 120, 130, 140};
  // Fixed texts and formats.
  static constexpr const char* kBattlerFormat = "cls{0}";
  static constexpr const char* kLevelFormat = "{0} {1}";
  static constexpr const char* kLabelValueFormat = "{0}: {1}";
  static constexpr const char* kFirstStatLabel = "Lv.";
  static constexpr const char* kPerkSeparator = ":";
  static constexpr const char* kPlaceholder = "???";
  static constexpr const char* kUnitSuffix = "%";
  static constexpr const char* kAchievementSheet = "achievement_icons";
  static constexpr int32_t kAchievementCell = 32;
  // An achievement not yet obtained uses the cell this far on.
  static constexpr int32_t kLockedCellOffset = 80;
  static constexpr int32_t kSectionTop = 12;
  static constexpr int32_t kSectionWidth = 149;

  explicit Window_DetailedSocial(const platform::Rectangle& rect);
  ~Window_DetailedSocial() override;

  void setup(const std::string& user);
  // Names the player and asks for the data; returns at once.
  void richiedi_dati(const std::string& user);
  // The detailed reply (game thread).
  void show_data(const std::string& reply);
  // Reads the reply's fields into the window; false when it fails part way.
  bool rankSocialUSerData(const std::string& reply);
  // The public record's bytes: its equipped perks are taken (game thread).
  void apply_public_record(const std::vector<uint8_t>& bytes);
  // The two replies as they reach the game thread, for the player they were asked for: dropped
  // when the window shows someone else by then.
  void on_detailed_reply(const std::string& requested_user, const std::string& reply);
  void on_public_record(const std::string& requested_user, const std::vector<uint8_t>& bytes);
  void clear();

  void Update() override;
  void Draw() override;
  void DrawBattlers(int32_t top, int32_t width);
  void DrawStats(int32_t top, int32_t width);
  void DrawPerks(int32_t top, int32_t width);
  void DrawAchiev(int32_t top, int32_t width);
  void DrawCompletamento(int32_t top, int32_t width);

  // The graphic names of the four battlers as the profile draws them.
  std::array<std::string, 4> battler_names() const;
  // The text and colour index of the ladder line.
  std::string ladder_label() const;
  int32_t ladder_colour_index() const { return ladder_tier >= 0 && ladder_tier <= 3 ? ladder_tier : 0; }
  std::string kelvstones_text() const;

  std::string user_name;
  bool loaded = false;
  bool load_error = false;
  int32_t rank = -1;
  int32_t device_kind = -1;
  int32_t ladder_tier = -1;
  int32_t ladder_position = -1;
  int32_t completion = 0;
  int32_t first_stat = -1;
  std::array<int32_t, 4> costumes{};
  int32_t kelvstones = 0;
  int32_t second_stat = -1;
  std::array<bool, kAchievementFlagCount> achievement_flags{};
  int32_t achievement_score = 0;
  std::array<int32_t, kPerkSlotCount> equipped_perks{};
  std::shared_ptr<platform::Texture2D> achievement_sheet;

  // The ladder line's colours: white, gold, silver, bronze.
  static const std::array<platform::Color, 4> kTierColours;

 private:
  // Held by the window only: a reply queued for the game thread finds it expired once the window is gone.
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};
