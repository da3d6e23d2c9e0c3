/*
 * Fills one opponent's column from two sources: a shared record handed in by the caller, which has
 * the perks, and a public table requested by name, which has the look, level and rating.
 * richiedi_dati stores the record and starts the request; the reply is queued for the next game
 * update, where show_data accepts it and writes the table's rank back into the shared record. Draw
 * shows the full column only when both are there.
 */
#include "arena/window_opponent_preview.h"

#include "app/globals.h"
#include "app/vocab.h"
#include "arena/public_data.h"
#include "data/perk.h"
#include "online/web_services.h"
#include "util/ext_generic.h"

namespace opponent_preview {

constexpr int32_t kTextX = 6;
constexpr int32_t kTextWidth = 169;
constexpr int32_t kRow = 24;
constexpr std::array<int32_t, 4> kArenaCostumes = {110, 120, 130, 140};

std::string PreviewPageText(size_t i) { return ArenaScenes::Entry(Vocab::ladder_page_texts, i); }

}  // namespace opponent_preview

Window_OpponentPreview::Window_OpponentPreview(const platform::Rectangle& r) { initialize(r); }

// The record is replaced even when the user is the same, but the table is then kept and no new
// request goes out.
void Window_OpponentPreview::richiedi_dati(const std::string& user, std::shared_ptr<PublicData> record) {
  public_data = std::move(record);
  if (user_name && *user_name == user) return;
  user_name = user;
  table.reset();
  stat_value = -1;
  std::weak_ptr<bool> alive = alive_;
  RUVev::WebServices::GetPublicTable(user, [this, alive](const std::string& reply) {
    Globals::RunOnNextUpdate([this, alive, reply] {
      // The token expires with the window, so a late reply does not touch a destroyed one.
      if (alive.lock()) show_data(reply);
    });
  });
}

void Window_OpponentPreview::show_data(const std::string& reply) {
  Game_PublicTable parsed(reply);
  // The name check stands in for a request number: after a switch to another player, or after
  // clear, the earlier player's reply no longer matches and is dropped.
  if (!parsed.ok() || !user_name || parsed.user_name != user_name) return;
  table = parsed;
  if (public_data) {
    // The rank goes in first, so that ValidatePerks runs on the record with the table's rank.
    // Whoever shares the record sees both changes.
    public_data->rank = parsed.rank;
    public_data->ValidatePerks();
  }
  stat_value = parsed.rounded_stat();
}

// Forgetting the name makes the next richiedi_dati ask again even for the same player. The record
// is kept, so until then Draw shows the waiting text and not the one for a missing record.
void Window_OpponentPreview::clear() {
  user_name.reset();
  table.reset();
  stat_value = -1;
}

// One equipped perk overrides the table's costumes with a fixed set. Without that perk and without
// a table the numbers are all 0.
std::array<int32_t, 4> Window_OpponentPreview::battler_numbers() const {
  if (public_data) {
    for (int32_t perk : public_data->equipped_perks)
      if (perk == kArenaCostumePerk) return opponent_preview::kArenaCostumes;
  }
  return table ? table->costumes : std::array<int32_t, 4>{};
}

void Window_OpponentPreview::Draw() {
  using namespace opponent_preview;
  if (!public_data) {
    draw_text_now(kTextX, 128, kTextWidth, kRow, ArenaScenes::Entry(Vocab::opponent_texts, 6), 1);
  } else if (!table) {
    draw_text_now(kTextX, 38, kTextWidth, kRow, ArenaScenes::WaitingText(frame_count), 1);
  } else {
    draw_text_now(kTextX, 38, kTextWidth, kRow, table->user_name.value_or(""), 1);
    if (public_data->rank >= 1) draw_rank_device_Icon(public_data->rank - 1, 78, 62, true);
    DrawBattlers(32, kTextWidth);
    DrawStats(32, kTextWidth);
    DrawPerks(32, kTextWidth);
  }
  Window_Base::Draw();
}

void Window_OpponentPreview::DrawBattlers(int32_t top, int32_t width) {
  const std::array<int32_t, 4> numbers = battler_numbers();
  for (int32_t i = 0; i < 4; ++i) {
    const std::string name =
        Ext_Generic::Format(opponent_preview::PreviewPageText(8), {std::to_string(numbers[static_cast<size_t>(i)])});
    // Four equal quarters of the width, each figure near the middle of its own: a width of 169
    // gives x 27, 69, 111 and 153.
    draw_classcharacter(name, 0, width / 8 + 6 + i * width / 4, top + 114);
  }
}

void Window_OpponentPreview::DrawStats(int32_t top, int32_t width) {
  using namespace opponent_preview;
  if (!table) return;
  if (stat_value == -1) stat_value = table->rounded_stat();
  draw_text_now(kTextX, top + 126, width, kRow,
                Ext_Generic::Format(PreviewPageText(6), {ArenaScenes::Entry(Vocab::ladder_texts, 7),
                                                  std::to_string(table->level)}),
                1);
  draw_text_now(kTextX, top + 150, width, kRow, table->rating_text(), 1);
}

void Window_OpponentPreview::DrawPerks(int32_t top, int32_t width) {
  using namespace opponent_preview;
  if (!public_data) return;
  draw_text_now(kTextX, top + 174, width, kRow, ArenaScenes::Entry(Vocab::perk_texts, 0) + ":", 1);
  // An opponent's perk with this effect replaces the whole icon row with a text.
  if (public_data->equipped_perks_has_effect(kHiddenPerksEffect)) {
    draw_text_now(kTextX, top + 204, width, kRow, PreviewPageText(9), 1);
    return;
  }
  // Empty slots are removed before centring so that they take no space: three perks in a width of
  // 169 start at (169 - 72) / 2 = 48. An id missing from the database is still counted and leaves
  // a gap.
  std::vector<int32_t> shown;
  for (int32_t perk : public_data->equipped_perks)
    if (perk > 0) shown.push_back(perk);
  const int32_t x0 = (width - 24 * static_cast<int32_t>(shown.size())) / 2;
  const auto& perks = Globals::data_perks;
  for (size_t i = 0; i < shown.size(); ++i) {
    const auto id = static_cast<size_t>(shown[i]);
    if (id > perks.size() || !perks[id - 1]) continue;
    draw_rank_device_Icon(perks[id - 1]->icon_index, x0 + 24 * static_cast<int32_t>(i), top + 204, true);
  }
}
