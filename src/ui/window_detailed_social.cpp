/*
 * Fetches another player's profile in two chained requests and paints it from the window's fields.
 * setup() resets the fields and sends the first request; its reply is queued for the game thread
 * and parsed, and only then is the public record asked for, which supplies the equipped perks.
 * Each reply passes a life check and a name check before it changes a field. Draw() shows a status
 * text until loaded is set, then runs the section methods, so a profile can be drawn before its
 * perks arrive.
 */
#include "ui/window_detailed_social.h"

#include <algorithm>
#include <exception>

#include "app/command.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "app/vocab.h"
#include "arena/public_data.h"
#include "data/cache.h"
#include "data/perk.h"
#include "menus/node_menu_social.h"
#include "menus/scene_new_menu.h"
#include "menus/window_smart.h"
#include "online/game_achievements.h"
#include "state/game_party.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "platform/sprite_font.h"
#include "ui/actor_drawing.h"
#include "util/binary_reader.h"
#include "util/ext_generic.h"
#include "util/memory_stream.h"

namespace window_detailed_social {

std::string Entry(const std::vector<std::string>& list, size_t index) {
  return index < list.size() ? list[index] : std::string();
}

// The width of a text in the first loaded font, truncated.
int32_t Measure(const std::string& text) {
  if (Globals::fonts.empty() || !Globals::fonts.front()) return 0;
  return static_cast<int32_t>(Globals::fonts.front()->MeasureString(text).X);
}

// The perk's icon index; 0 for an id outside the database.
int32_t PerkIcon(int32_t id) {
  const auto& perks = Globals::data_perks;
  if (id < 1 || static_cast<size_t>(id) > perks.size() || !perks[size_t(id) - 1]) return 0;
  return perks[size_t(id) - 1]->icon_index;
}

}  // namespace window_detailed_social

// ladder_colour_index() picks the entry and turns a tier outside 0 to 3 into 0, so the starting
// tier of -1 draws in the first colour.
const std::array<platform::Color, 4> Window_DetailedSocial::kTierColours = {
    platform::Color(255, 255, 255, 255), platform::Color(255, 215, 0, 255), platform::Color(192, 192, 192, 255),
    platform::Color(205, 127, 50, 255)};

Window_DetailedSocial::Window_DetailedSocial(const platform::Rectangle& rect) : Window_Base(rect) {}

Window_DetailedSocial::~Window_DetailedSocial() = default;

void Window_DetailedSocial::setup(const std::string& user) {
  clear();
  richiedi_dati(user);
}

void Window_DetailedSocial::richiedi_dati(const std::string& user) {
  user_name = user;
  const std::weak_ptr<bool> life = life_;
  // The callback touches no field and only hands the reply to the game thread. The weak pointer is
  // locked there, because the window may be gone by then, and user tells which request is being
  // answered.
  RUVev::WebServices::GetSocialDetailed(user, [this, life, user](const std::string& reply) {
    Globals::RunOnNextUpdate([this, life, user, reply] {
      if (life.lock()) on_detailed_reply(user, reply);
    });
  });
}

// A reply without the success prefix ends here, with no second request. One that fails in the
// parser sets load_error too, but the public record is still asked for.
void Window_DetailedSocial::show_data(const std::string& reply) {
  if (!reply.starts_with(Wire::kSuccess)) {
    load_error = true;
    return;
  }
  if (rankSocialUSerData(reply))
    loaded = true;
  else
    load_error = true;
  const std::string user = user_name;
  // The name is captured now because user_name may change before the record arrives. A null or
  // empty answer queues nothing and leaves the perks as they are; the bytes are copied so the
  // queued step does not need the pointer.
  RUVev::WebServices::GetLastPublicBlob(
      [this, life = std::weak_ptr<bool>(life_), user](const std::string&, const std::vector<uint8_t>* bytes) {
        if (!bytes || bytes->empty()) return;
        Globals::RunOnNextUpdate([this, life, user, copy = *bytes] {
          if (life.lock()) on_public_record(user, copy);
        });
      },
      user);
}

void Window_DetailedSocial::on_detailed_reply(const std::string& requested_user, const std::string& reply) {
  // If A is requested and then B, the reply for A finds user_name at B and is ignored instead of
  // overwriting B's fields.
  if (requested_user == user_name) show_data(reply);
}

void Window_DetailedSocial::on_public_record(const std::string& requested_user, const std::vector<uint8_t>& bytes) {
  if (requested_user == user_name) apply_public_record(bytes);
}

void Window_DetailedSocial::apply_public_record(const std::vector<uint8_t>& bytes) {
  PublicData record;
  try {
    Common::MemoryStream stream(bytes);
    Common::BinaryReader reader(stream);
    record.binary_read(reader);
  } catch (const std::exception&) {
    // The reader keeps what it read; the perks below are the record's as far as it got.
  }
  for (size_t i = 0; i < equipped_perks.size() && i < record.equipped_perks.size(); ++i)
    equipped_perks[i] = record.equipped_perks[i];
}

// Fields are read by position, guarded by their count, so a shorter reply leaves the rest
// unchanged. An exception gives false, but fields read before it keep their new values.
bool Window_DetailedSocial::rankSocialUSerData(const std::string& reply) {
  try {
    const std::vector<std::string> fields = SocialUtilities::SplitFields(reply.substr(kPrefixLength), kFieldSeparator);
    const size_t n = fields.size();
    const auto read = [&](size_t i, int32_t& into) {
      // Text that does not parse as a number leaves the old value. The index is not tested here:
      // callers check n first.
      if (auto value = SocialUtilities::ParseInt(fields[i])) into = *value;
    };
    if (n >= 2) {
      read(0, rank);
      read(1, device_kind);
    }
    if (n >= 3) read(2, ladder_tier);
    if (n >= 4) read(3, ladder_position);
    if (n >= 5) read(4, completion);
    if (n >= 6) read(5, first_stat);
    if (n >= 7) {
      if (auto packed = SocialUtilities::ParseInt(fields[6]))
        costumes = Game_Party::costumes_from_packed_class_preview(*packed);
    }
    if (n >= 8) read(7, kelvstones);
    if (n >= 9) read(8, second_stat);
    if (n >= 10) {
      const std::string& flags = fields[9];
      // The word is tested first because its four letters all differ from '0' and would count as
      // achievements.
      if (flags != kNoFlags) {
        // One character per flag: '0' is off, anything else on, so "0110" sets flags 1 and 2. A
        // 71st character makes at() throw, which ends the parse with false.
        for (size_t i = 0; i < flags.size(); ++i) achievement_flags.at(i) = flags[i] != '0';
      }
      const auto set = std::count(achievement_flags.begin(), achievement_flags.end(), true);
      // The product is cut to a whole number: 15 flags give 15 * 0.7 = 10.5, stored as 10.
      achievement_score = static_cast<int32_t>(static_cast<float>(set) * kAchievementWeight);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Returns every profile field to its starting value, so nothing of the previous player remains
// while the next reply is awaited.
void Window_DetailedSocial::clear() {
  user_name.clear();
  loaded = false;
  load_error = false;
  rank = -1;
  device_kind = -1;
  ladder_tier = -1;
  ladder_position = -1;
  completion = 0;
  first_stat = -1;
  costumes = {};
  kelvstones = 0;
  second_stat = -1;
  achievement_flags = {};
  achievement_score = 0;
  equipped_perks = {};
}

void Window_DetailedSocial::Update() {
  Window_Base::Update();
  auto* menu = dynamic_cast<Scene_NewMenu*>(Globals::get_scene());
  if (!menu || !Globals::input) return;
  // With this window visible, either command hides the shared detail window and brings back the
  // menu's smart window.
  if (!Globals::input->click(Command::ACCEPT) && !Globals::input->click(Command::BACK)) return;
  if (Window_DetailedSocial* shared = Node_Menu_Social::detail_window.get()) shared->visible = !visible;
  if (menu->smart_window) menu->smart_window->visible = true;
}

std::array<std::string, 4> Window_DetailedSocial::battler_names() const {
  // The perk in any slot overrides all four costumes, giving cls110, cls120, cls130 and cls140.
  const bool uniform = std::find(equipped_perks.begin(), equipped_perks.end(), kUniformPerk) != equipped_perks.end();
  std::array<std::string, 4> names;
  for (size_t i = 0; i < names.size(); ++i) {
    const int32_t number = uniform ? kUniformCostumes[i] : costumes[i];
    names[i] = Ext_Generic::Format(kBattlerFormat, {std::to_string(number)});
  }
  return names;
}

std::string Window_DetailedSocial::ladder_label() const {
  // Entry 0 stands for a player outside the ladder, then one per tier.
  return window_detailed_social::Entry(Vocab::profile_ladder_tiers, size_t(ladder_colour_index() + 1));
}

std::string Window_DetailedSocial::kelvstones_text() const {
  return kelvstones == -1 ? std::string(kPlaceholder) : std::to_string(kelvstones);
}

void Window_DetailedSocial::Draw() {
  if (!visible) return;
  DrawBackGround();
  const int32_t w = home_rect.Width;
  if (!loaded) {
    const std::string text = window_detailed_social::Entry(Vocab::profile_status_texts, load_error ? 1 : 0);
    draw_text_now(w / 2 - window_detailed_social::Measure(text) / 2, 24, w, line_height, text, 0);
    DrawText();
    return;
  }
  const int32_t n = window_detailed_social::Measure(user_name);
  draw_text_now(w / 2 - n / 2, 12, w, line_height, user_name, 0);
  // Ranks count from 1, icons from 0; a rank of 0 or -1 draws no badge. A name 100 wide in a
  // window 544 wide puts the badges at x 190 and 334.
  if (rank >= 1) {
    draw_rank_device_Icon(rank - 1, w / 2 - n / 2 - 32, 12, true);
    draw_rank_device_Icon(rank - 1, w / 2 + n / 2 + 12, 12, true);
  }
  draw_rank_device_Icon(kDeviceIconBase + device_kind, 32, 12, true);
  draw_rank_device_Icon(kDeviceIconBase + device_kind, w - 56, 12, true);
  DrawBattlers(kSectionTop, kSectionWidth);
  DrawStats(kSectionTop, kSectionWidth);
  DrawPerks(kSectionTop, kSectionWidth);
  DrawAchiev(kSectionTop, kSectionWidth);
  DrawCompletamento(kSectionTop, kSectionWidth);
  DrawText();
}

void Window_DetailedSocial::DrawBattlers(int32_t top, int32_t width) {
  const std::array<std::string, 4> names = battler_names();
  // With top 12 and width 149 the battlers stand at x 104, 141, 178 and 215, all at y 84.
  for (int32_t i = 0; i < 4; ++i)
    draw_classcharacter(names[size_t(i)], 0, width / 8 + 86 + (i * width) / 4, top + 72);
}

void Window_DetailedSocial::DrawStats(int32_t top, int32_t width) {
  const int32_t w = home_rect.Width;
  const auto& labels = Vocab::profile_labels;
  draw_text_now(32, top + 48, width, line_height,
                Ext_Generic::Format(kLevelFormat, {kFirstStatLabel, std::to_string(first_stat)}));
  // Only the ladder line is coloured; without the reset after it, the lines below would take the
  // tier's colour too.
  font_color = kTierColours[size_t(ladder_colour_index())];
  draw_text_now(32, top + 88, w, line_height, ladder_label());
  font_color = get_normalFontColor();
  draw_text_now(294, top + 88, width, line_height,
                Ext_Generic::Format(kLabelValueFormat,
                                    {window_detailed_social::Entry(labels, 0), std::to_string(ladder_position)}));
  draw_text_now(32, top + 124, w, line_height,
                Ext_Generic::Format(kLabelValueFormat,
                                    {window_detailed_social::Entry(labels, 2), std::to_string(second_stat)}));
  draw_text_now(294, top + 124, width, line_height,
                Ext_Generic::Format(kLabelValueFormat, {window_detailed_social::Entry(labels, 1), kelvstones_text()}));
}

void Window_DetailedSocial::DrawPerks(int32_t top, int32_t width) {
  const std::string heading = window_detailed_social::Entry(Vocab::profile_labels, 5) + kPerkSeparator;
  const int32_t y = top + 48;
  if (std::find(equipped_perks.begin(), equipped_perks.end(), kHiddenPerksPerk) != equipped_perks.end()) {
    draw_text_now(294, y, 200, line_height, heading, 0);
    draw_text_now(294, y, 200, line_height, kPlaceholder, 1);
    return;
  }
  draw_text_now(294, y, width, line_height, heading, 0);
  int32_t shown = 0;
  for (int32_t perk : equipped_perks) {
    if (perk <= 0) continue;
    // The position counts drawn perks, not slots, so empty slots leave no gap: {5, 0, 9} draws at
    // x 384 and 408.
    draw_rank_device_Icon(window_detailed_social::PerkIcon(perk), 384 + 24 * shown, y, true);
    ++shown;
  }
}

void Window_DetailedSocial::DrawAchiev(int32_t top, int32_t) {
  const int32_t w = home_rect.Width;
  // The gauge's maximum is 200, so the percentage is doubled: a score of 10 fills 20 of 200.
  ActorDrawing::draw_generic_gauge(*this, w / 2 - 100, 170, 200, 200, 2 * achievement_score, 3, 3, false, 0);
  draw_text_now(w / 2 + 44, 170, 56, line_height, std::to_string(achievement_score) + kUnitSuffix, 2);
  draw_text_now(w / 2 - 100, 170, 200, line_height, window_detailed_social::Entry(Vocab::profile_labels, 3), 0);
  if (!achievement_sheet) achievement_sheet = RPG::Cache::System(kAchievementSheet);
  const Game_Achievements* table = Globals::game_achievements.get();
  if (!table) return;
  const auto& values = table->get_Values();
  const int32_t count = table->get_Count();
  int32_t y = top + 156;
  for (int32_t i = 0; i < count && size_t(i) < values.size(); ++i) {
    // Index 0 adds a row step too, so with top 12 the rows begin at y 201, 234 and so on.
    if (i % 15 == 0) y += 33;
    // Flags go by position in the table, the picture by the entry's id. Positions from 70 on have
    // no flag and are drawn as locked. Id 5 uses cell 4 when obtained and 84 when not.
    const bool got = i < kAchievementFlagCount && achievement_flags[size_t(i)];
    const int32_t cell = values[size_t(i)].id - 1 + (got ? 0 : kLockedCellOffset);
    draw_icon(achievement_sheet.get(), kAchievementCell, kAchievementCell, cell, 24 + 33 * (i % 15), y, got);
  }
}

void Window_DetailedSocial::DrawCompletamento(int32_t, int32_t) {
  const int32_t w = home_rect.Width;
  ActorDrawing::draw_generic_gauge(*this, w / 2 - 100, 376, 200, 200, 2 * completion, 6, 6, false, 0);
  draw_text_now(w / 2 + 44, 376, 56, line_height, std::to_string(completion) + kUnitSuffix, 2);
  draw_text_now(w / 2 - 100, 376, 200, line_height, window_detailed_social::Entry(Vocab::profile_labels, 4), 0);
}
