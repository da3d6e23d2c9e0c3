#pragma once
// The main menu's encyclopedia: the help pages, the skills the party has unlocked, and the
// enemies, artifacts, weapons, armours and states it has met, each gauged collection showing met
// out of all; a run of records not met yet shows as one placeholder row. An enemy opens into its
// card: picture, stats, tags, experience, gold, drops and skills.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/enemy.h"
#include "menus/node_menu_main_menu.h"

namespace platform {
class Texture2D;
}
class Node_ProgressBar;

class Node_Menu_Rizidazud : public Node_Menu_MainMenu {
 public:
  static constexpr int32_t kIcon = 6;
  static constexpr const char* kPlaceholderText = "???";
  static constexpr const char* kContinuationText = "...";
  // The artifacts: items of this category, titled by this key of the item dictionary.
  static constexpr const char* kArtifactTitleKey = "artifacts_title";
  static constexpr const char* kArtifactCategory = "keys";
  // Battler picture names ending with these have frames of one size; a name containing the
  // single-row marker is a sheet of one row.
  static constexpr const char* kFrame64Marker = "_f64";
  static constexpr const char* kFrame32Marker = "_f32";
  static constexpr const char* kFrame32x48Marker = "_f48";
  static constexpr const char* kSingleRowMarker = "_row";
  static constexpr int32_t kCardHeight = 384;
  static constexpr int32_t kMaxPictureHeight = 48;
  static constexpr int32_t kMinPictureWidth = 32;
  static constexpr int32_t kShownSkills = 4;
  static constexpr int32_t kGaugeColour = 3;
  // What the card prints: a label and a value; experience; gold and the currency.
  static constexpr const char* kStatPattern = "{0} {1}";
  static constexpr const char* kExperiencePattern = "{0} XP";
  static constexpr const char* kGoldPattern = "{0} {1}";

  Node_Menu_Rizidazud();

  void AddHelpPages();
  void AddSkills();
  void AddEnemies();
  void AddArtifacts();
  void AddWeapons();
  void AddArmors();
  void AddStates();
  // Gives an empty skills (text 0) or states (text 1) list a line that says it is empty.
  static void SayWhenEmpty(Node_Menu& category, size_t text);

  static void show_help_as_popupmessage(int32_t index);
  int32_t h_drawEnemyDescription(ThreeNode& node, std::optional<platform::Point> point);

  // The frame of a battler picture (w, h) by its name's markers and the texture size (0 x 0 without
  // a texture), and the size it is drawn at: at most 48 high, scaled by tenths, at least 32 wide.
  static platform::Point FrameSize(const std::string& name, int32_t texture_width, int32_t texture_height);
  static platform::Point DrawnSize(platform::Point frame);
  // The names the card lists: skill actions, a repeat of the action before skipped; at most five
  // (the fifth becomes the continuation text).
  static std::vector<std::string> SkillNames(const RPG::Enemy& enemy);

  RPG::Enemy described_enemy;
  std::shared_ptr<platform::Texture2D> described_texture;

 private:
  // A gauged collection: its bar is appended first, then each eligible record's row when it was
  // met or a placeholder, and last the gauge is set to met out of all.
  Node_ProgressBar& AddCollection(const std::string& title);
  static void AddRecordOrPlaceholder(Node_ProgressBar& bar, bool met, std::unique_ptr<ThreeNode> row);
  static void FinishCollection(Node_ProgressBar& bar, int32_t total, int32_t met);
};
