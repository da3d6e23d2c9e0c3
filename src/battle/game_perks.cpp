// The holder of a side's perks: records, slots and points, the gated queries, the activation
// marks and the saved slots.
#include "battle/game_perks.h"

#include <algorithm>

#include "app/globals.h"
#include "app/vocab.h"
#include "battle/game_battle_action.h"
#include "state/game_unit.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/ext_generic.h"

namespace {

// The perks a new holder, and a holder left without any, starts with.
constexpr int32_t kDefaultPerks[] = {1, 2};
// Perk log text 2 is the pattern every perk line fills.
constexpr size_t kPerkLinePattern = 2;

}  // namespace

// If the perk database is not read yet, the default ids still take their slots but list no
// effects; refresh adds those later.
Game_Perks::Game_Perks(Game_Unit& owner) : unit(owner) { set_to_default(); }

Game_Perks::~Game_Perks() = default;

// The slots are zeroed directly instead of through disequipPerk, which is why the effect lists and
// the points must be cleared with them. The defaults come last, since clearing after them would
// wipe the effects they have just listed.
void Game_Perks::reset() {
  rules = nullptr;
  equipped_perks.fill(0);
  for (std::vector<EffectRef>& list : effects_by_type) list.clear();
  used_points = 0;
  total_perks.clear();
  extra_perks.fill(0);
  icon_scales.clear();
  icon_growing.clear();
  drawn_effects.clear();
  temp_removed.clear();
  low_hp_bonus_applied.clear();
  low_hp_luck_given.clear();
  saved_costumes.fill(0);
  costume_saved.fill(false);
  saved_hp.clear();
  saved_all_stats.clear();
  saved_mig_cha_ski.clear();
  saved_luk_ski_hea.clear();
  saved_stats_order.clear();
  costumes_changed = false;
  set_to_default();
}

// ---- Records ----

bool Game_Perks::database_loaded() { return !Globals::data_perks.empty(); }

// Ids start at 1, so the 0 of an empty slot gives null just as a missing record does, and callers
// handle both with one test.
const RPG::Perk* Game_Perks::find_perk(int32_t id) {
  if (id < 1 || static_cast<size_t>(id) > Globals::data_perks.size()) return nullptr;
  return Globals::data_perks[static_cast<size_t>(id) - 1].get();
}

// References hold an id and an index instead of a pointer, and are resolved against the current
// database at each use. An index past the perk's effects gives null.
const RPG::Perk_PerkEffect* Game_Perks::find_effect(EffectRef ref) {
  const RPG::Perk* perk = find_perk(ref.perk_id);
  if (!perk || ref.index < 0 || static_cast<size_t>(ref.index) >= perk->effects.size()) return nullptr;
  return &perk->effects[static_cast<size_t>(ref.index)];
}

std::string Game_Perks::traduciClassTag(int32_t n) {
  switch (n) {
    case 4:
      return "Physical";
    case 12:
      return "Magical";
    case 13:
      return "Healer";
    default:
      return "Fighter";
  }
}

// ---- The rules of the running battle ----

Random& Game_Perks::random() const { return battle_random(rules); }

void Game_Perks::log_line(const std::string& line) const {
  BattleListener& listener = battle_listener_of(rules);
  if (listener.takes_battle_log()) listener.battle_log_line(line);
}

void Game_Perks::log_perk_text(int32_t index) const {
  // Most battles show no log: the text is not even copied then.
  if (!battle_listener_of(rules).takes_battle_log()) return;
  const std::vector<std::string>& texts = Vocab::perk_log_texts;
  const auto at = static_cast<size_t>(index);
  // An index outside the texts still logs a line, with an empty argument in the pattern.
  log_perk_argument(index >= 0 && at < texts.size() ? texts[at] : std::string());
}

void Game_Perks::log_perk_argument(const std::string& argument) const {
  if (!battle_listener_of(rules).takes_battle_log()) return;
  const std::vector<std::string>& texts = Vocab::perk_log_texts;
  // Without the pattern text, the argument makes up the whole line.
  const std::string pattern = kPerkLinePattern < texts.size() ? texts[kPerkLinePattern] : "{0}";
  log_line(Ext_Generic::Format(pattern, {argument}));
}

// ---- Slots and points ----

int32_t Game_Perks::getPerkPointsForRank(int32_t rank) { return RPG::Perk::point_budget(rank); }

// Recounted from zero instead of adjusted, so repeated calls cannot drift. Ids without a record
// cost nothing.
void Game_Perks::count_points() {
  used_points = 0;
  for (int32_t id : equipped_perks) {
    if (const RPG::Perk* perk = find_perk(id)) used_points += perk->cost;
  }
}

bool Game_Perks::canEquipPerk(int32_t perk_id, int32_t rank, int32_t extra) {
  if (!database_loaded()) return false;
  // Refreshes used_points before it is compared below.
  count_points();
  const RPG::Perk* perk = find_perk(perk_id);
  if (!perk) return false;
  // With a budget of 10, 2 extra points and 9 used, 3 are left: a perk costing 3 fits and one
  // costing 4 does not. No slot is named, so the cost of a perk about to be replaced still counts
  // as used.
  return rank >= perk->required_rank && getPerkPointsForRank(rank) + extra - used_points >= perk->cost &&
         !isPerkEquipped(perk_id);
}

// Checks neither rank, points nor duplicates; canEquipPerk answers those. An id below 1 just
// empties the slot.
void Game_Perks::equipPerk(int32_t perk_id, int32_t slot) {
  if (slot < 0 || slot >= slot_count) return;
  const auto at = static_cast<size_t>(slot);
  // Must come before the slot is overwritten, because disequipPerk reads from the slot which
  // perk's effects to take out.
  if (equipped_perks[at] != 0) disequipPerk(slot);
  if (perk_id < 1) return;
  // Stored even when no record is found, so the choice survives until the database is there and
  // refresh can list its effects.
  equipped_perks[at] = perk_id;
  const RPG::Perk* perk = find_perk(perk_id);
  if (!perk) return;
  for (size_t i = 0; i < perk->effects.size(); ++i) {
    add_entry({perk_id, static_cast<int32_t>(i)}, perk->effects[i].type);
  }
  // Counted from the slots, so a slot filled before the database was read costs what it should.
  count_points();
}

void Game_Perks::disequipPerk(int32_t slot) {
  if (slot < 0 || slot >= slot_count) return;
  const auto at = static_cast<size_t>(slot);
  const int32_t perk_id = equipped_perks[at];
  equipped_perks[at] = 0;
  const RPG::Perk* perk = find_perk(perk_id);
  if (!perk) return;
  for (size_t i = 0; i < perk->effects.size(); ++i) {
    // Takes out one entry per effect, so an equal entry added by a draw stays listed.
    remove_entry({perk_id, static_cast<int32_t>(i)}, perk->effects[i].type);
  }
  count_points();
}

// Adds only the effects that are missing, so it can be called again without doubling any. It
// removes nothing.
void Game_Perks::refresh() {
  for (int32_t perk_id : equipped_perks) {
    const RPG::Perk* perk = find_perk(perk_id);
    if (!perk) continue;
    for (size_t i = 0; i < perk->effects.size(); ++i) {
      const int32_t type = perk->effects[i].type;
      // The type indexes effects_by_type below, so one outside the range has to be skipped first.
      if (type < 0 || type >= kEffectTypes) continue;
      const EffectRef ref{perk_id, static_cast<int32_t>(i)};
      const std::vector<EffectRef>& list = effects_by_type[static_cast<size_t>(type)];
      if (std::find(list.begin(), list.end(), ref) == list.end()) add_entry(ref, type);
    }
  }
  count_points();
}

// Looks at the slots alone, not at extra_perks. Asking for 0 tells whether a slot is empty.
bool Game_Perks::isPerkEquipped(int32_t perk_id) const {
  return std::find(equipped_perks.begin(), equipped_perks.end(), perk_id) != equipped_perks.end();
}

bool Game_Perks::get_has_perk() const {
  return std::any_of(equipped_perks.begin(), equipped_perks.end(), [](int32_t id) { return id != 0; });
}

// Every slot is emptied first, so perks beyond the two default slots do not remain.
void Game_Perks::set_to_default() {
  for (int32_t slot = 0; slot < slot_count; ++slot) {
    if (equipped_perks[static_cast<size_t>(slot)] != 0) disequipPerk(slot);
  }
  for (int32_t slot = 0; slot < static_cast<int32_t>(std::size(kDefaultPerks)); ++slot) {
    equipPerk(kDefaultPerks[slot], slot);
  }
}

// Keeps the database order and skips empty table slots. The pointers refer to the database's own
// records and last only as long as those do.
std::vector<const RPG::Perk*> Game_Perks::getUnlockedPerks(int32_t rank) {
  std::vector<const RPG::Perk*> unlocked;
  for (const auto& perk : Globals::data_perks) {
    if (perk && perk->required_rank <= rank) unlocked.push_back(perk.get());
  }
  return unlocked;
}

// ---- Queries ----

bool Game_Perks::ShouldIncreaseMaxResources() const { return hasPerkEffect(2) || hasPerkEffect(11); }

namespace {

KeptLists<Game_Perks::Entry>& entry_lists() {
  // Made at a thread's first query, and separate for each thread, so queries on different threads
  // share no lists.
  static thread_local KeptLists<Game_Perks::Entry> lists;
  return lists;
}

}  // namespace

// Takes a snapshot: perks equipped or removed while a caller walks the list do not disturb it.
// References that no longer resolve are left out, so an entry's effect pointer is never null.
Game_Perks::EntryList::EntryList(const Game_Perks& perks, int32_t type) : taken_(entry_lists().take()) {
  if (type < 0 || type >= kEffectTypes) return;
  for (const EffectRef& ref : perks.effects_by_type[static_cast<size_t>(type)]) {
    if (const RPG::Perk_PerkEffect* effect = find_effect(ref)) taken_->push_back({ref, effect});
  }
}

Game_Perks::EntryList Game_Perks::entries(int32_t type) const { return EntryList(*this, type); }

// No value means no such effect is active, which differs from a sum of zeros. The first entry sets
// the length: if it has 2 params, a third param of a later entry is not added.
std::optional<std::vector<int32_t>> Game_Perks::sum_effect_params(int32_t type) const {
  const EntryList list = entries(type);
  if (list.empty()) return std::nullopt;
  std::vector<int32_t> sum(list.front().effect->params.size(), 0);
  for (const Entry& entry : list) {
    for (size_t i = 0; i < sum.size(); ++i) sum[i] += param(*entry.effect, i);
  }
  return sum;
}

// Slots come first, then the extra perks, with gaps closed: slots 5, 0, 7 and extra 9 give 5, 7,
// 9. A position in the result is therefore not a slot number.
std::vector<int32_t> Game_Perks::createTotalPerksList() const {
  std::vector<int32_t> list;
  list.reserve(equipped_perks.size() + extra_perks.size());
  for (int32_t id : equipped_perks) {
    if (id > 0) list.push_back(id);
  }
  for (int32_t id : extra_perks) {
    if (id > 0) list.push_back(id);
  }
  return list;
}

// ---- Activation marks ----

void Game_Perks::mark(size_t position) {
  if (position >= icon_growing.size() || position >= icon_scales.size()) return;
  // Only an icon at rest, with a scale of exactly 1, starts to grow; one in the middle of its
  // animation is left alone.
  if (!icon_growing[position] && icon_scales[position] == 1.0f) icon_growing[position] = true;
}

void Game_Perks::attivaPerk_viaTotalList(int32_t position) {
  if (position < 0 || static_cast<size_t>(position) >= total_perks.size()) return;
  mark(static_cast<size_t>(position));
}

void Game_Perks::attivaPerk_viaEffect(EffectRef entry) {
  if (entry.perk_id < 1) return;
  for (size_t position = 0; position < total_perks.size(); ++position) {
    if (total_perks[position] != entry.perk_id) continue;
    // A perk held twice can show two activations: while the first icon is growing, the next call
    // goes on to the second.
    if (position < icon_growing.size() && icon_growing[position]) continue;
    mark(position);
    // Stops at the first icon not growing, even if its scale kept mark from starting it.
    return;
  }
}

// Unlike the search by a single effect, this marks each perk that has the type and does not stop
// at the first.
void Game_Perks::attivaPerk_viaEffectType(int32_t type) {
  for (size_t position = 0; position < total_perks.size(); ++position) {
    const RPG::Perk* perk = find_perk(total_perks[position]);
    if (!perk) continue;
    const bool has = std::any_of(perk->effects.begin(), perk->effects.end(),
                                 [type](const RPG::Perk_PerkEffect& effect) { return effect.type == type; });
    if (has) mark(position);
  }
}

void Game_Perks::attivaOpponentPerk_viaEffect(EffectRef entry) {
  if (Game_Perks* other = opponent_perks()) other->attivaPerk_viaEffect(entry);
}

void Game_Perks::attivaOpponentPerk_viaEffectType(int32_t type) {
  if (Game_Perks* other = opponent_perks()) other->attivaPerk_viaEffectType(type);
}

// ---- The saved slots ----

void Game_Perks::write_slots(Common::BinaryWriter& writer) const {
  writer.WriteInt32(slot_count);
  for (int32_t id : equipped_perks) writer.WriteInt32(id);
}

void Game_Perks::read_slots(Common::BinaryReader& reader) {
  const int32_t count = reader.ReadCount(sizeof(int32_t));
  for (int32_t slot = 0; slot < count; ++slot) {
    // Read even for a slot that does not exist, so that the reader ends up behind the whole list.
    const int32_t id = reader.ReadInt32();
    // Slots past the eight the game has are read over and dropped.
    if (slot < slot_count) equipPerk(id, slot);
  }
  // A save whose slots leave the holder empty gives the default perks instead of none.
  if (!get_has_perk()) set_to_default();
}

// ---- Helpers ----

void Game_Perks::add_entry(EffectRef ref, int32_t type) {
  if (type < 0 || type >= kEffectTypes) return;
  // Equal references may be listed more than once, one for each source that added them.
  effects_by_type[static_cast<size_t>(type)].push_back(ref);
}

void Game_Perks::remove_entry(EffectRef ref, int32_t type) {
  if (type < 0 || type >= kEffectTypes) return;
  std::vector<EffectRef>& list = effects_by_type[static_cast<size_t>(type)];
  // Removes a single match, so with one entry from a slot and one from a draw, the other remains
  // in force.
  if (auto it = std::find(list.begin(), list.end(), ref); it != list.end()) list.erase(it);
}

// Puts the perk's effects in force without using a slot or points. Each reference goes into both
// lists: drawn_effects records where it came from, and effects_by_type is what queries read.
void Game_Perks::add_drawn(int32_t perk_id) {
  const RPG::Perk* perk = find_perk(perk_id);
  if (!perk) return;
  for (size_t i = 0; i < perk->effects.size(); ++i) {
    const int32_t type = perk->effects[i].type;
    if (type < 0 || type >= kEffectTypes) continue;
    const EffectRef ref{perk_id, static_cast<int32_t>(i)};
    drawn_effects.push_back(ref);
    add_entry(ref, type);
  }
}

// Undoes one add_drawn; a perk drawn twice keeps its second set. It must follow a draw of the same
// id, because the type list is reduced even when drawn_effects holds no match.
void Game_Perks::remove_drawn(int32_t perk_id) {
  const RPG::Perk* perk = find_perk(perk_id);
  if (!perk) return;
  for (size_t i = 0; i < perk->effects.size(); ++i) {
    const EffectRef ref{perk_id, static_cast<int32_t>(i)};
    if (auto it = std::find(drawn_effects.begin(), drawn_effects.end(), ref); it != drawn_effects.end()) {
      drawn_effects.erase(it);
    }
    remove_entry(ref, perk->effects[i].type);
  }
}

// Null while the unit has no opponent, in which case the opponent marks above do nothing.
Game_Perks* Game_Perks::opponent_perks() const {
  Game_Unit* other = unit.get_opponent();
  return other ? &other->get_perks() : nullptr;
}

// 0 means the holder's own side, 1 the other side and 2 both; other values apply to nobody. A
// param of 1 with holders_side false gives true.
bool Game_Perks::modifier_side_applies(int32_t side_param, bool holders_side) {
  if (side_param == 2) return true;
  if (side_param == 0) return holders_side;
  if (side_param == 1) return !holders_side;
  return false;
}
