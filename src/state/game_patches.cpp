/*
 * Writes and reads a run of sections, each a version, a byte length and a body. On writing, every
 * known body is built in memory first so that its length can go in front, and the kept unknown
 * sections follow as raw bytes. On reading, the header decides whether the body is interpreted,
 * kept or ends the run, and the stored length, not the body's reader, sets where the next header
 * starts. The decoded data goes straight into global objects such as the class table, the mailbox
 * and the party, so the class and actor tables must exist before a read. The framing can also be
 * checked alone, without installing anything.
 */
#include "state/game_patches.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/globals.h"
#include "arena/game_battle_configurations.h"
#include "battle/game_perks.h"
#include "data/account_preferences.h"
#include "data/enemy_action.h"
#include "data/preferences.h"
#include "online/game_mailbox.h"
#include "render/particle_engine.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_analitics.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"
#include "util/random.h"

namespace {

// These tags match the entries of kKnownVersions. A new section needs a constant here, an entry in
// that table and a case in both version_specific_reading and write_specific; with the table entry
// alone it would be written with an empty body and ignored on reading.
constexpr int32_t kEmptySection = 2190;
constexpr int32_t kCostumes = 2197;
constexpr int32_t kActions = 2198;
constexpr int32_t kMailbox = 2330;
constexpr int32_t kPartyPerks = 2420;
constexpr int32_t kBattleConfigurations = 2424;
constexpr int32_t kAnalytics = 2480;
constexpr int32_t kAnalyticsTimes = 2507;
constexpr int32_t kParticleLimit = 2590;
// Bytes of one auto-battle rule.
constexpr int32_t kActionBytes = 10 * sizeof(int32_t);

// The bytes left between the position and the end of the stream.
int64_t Remaining(const Common::BinaryReader& reader) {
  return reader.BaseStream().Length() - reader.BaseStream().Position();
}

RPG::AccountData& Account() { return RPG::Preferences::get_instance()->account; }

// Created on first use, so both reading and writing work when no analytics object has been set up
// yet.
Game_Analitics& Analytics() {
  if (!Globals::game_analitics) Globals::game_analitics = std::make_shared<Game_Analitics>();
  return *Globals::game_analitics;
}

// The next `length` bytes (fewer at the end of the stream, none for a negative length): a record
// read from them cannot run into the next section when it is damaged or shorter than its reader.
Common::MemoryStream SectionBody(Common::BinaryReader& reader, int64_t length) {
  // With 20 bytes left, a length of 50 gives 20 bytes and a length of -4 gives none. The callers'
  // lengths come from an Int32, so the cast back loses nothing.
  return Common::MemoryStream(
      reader.ReadBytes(static_cast<int32_t>(std::min(std::max<int64_t>(length, 0), Remaining(reader)))));
}

// Saves written before the game kept its checkpoints carry an empty analytics record.
void ReadAnalyticsBody(Common::BinaryReader& reader, int64_t length,
                       void (Game_Analitics::*read)(Common::BinaryReader&)) {
  Common::MemoryStream body = SectionBody(reader, length);
  // Returning before Analytics() is called means an empty record neither creates the object nor
  // changes one that is there.
  if (body.Length() == 0) return;
  Common::BinaryReader body_reader(body);
  (Analytics().*read)(body_reader);
}

// The class of a slot, created on access when the database has it; null otherwise.
Game_Class* ClassOfSlot(int32_t slot) {
  Game_Classes& classes = *Globals::game_classes;
  // Slot 0 and slots past the table give null, so callers must test the result. This lets a
  // section list more slots than the class table has.
  if (slot < 1 || slot >= static_cast<int32_t>(classes.classes.size())) return nullptr;
  return classes.get_Item(slot);
}

void RefreshActorGraphics() {
  for (auto& actor : Globals::game_actors->actors) {
    if (actor) actor->RefreshActorGraphics();
  }
}

}  // namespace

Game_patches::Game_patches() { init(); }

// binary_read adds to versions_read_ and unknown_sections_ without emptying them, so an object
// that is to read a second block needs this call first.
void Game_patches::init() {
  known_versions_ = kKnownVersions;
  unknown_sections_ = {};
  versions_read_.clear();
  last_version_ = 0;
}

void Game_patches::binary_write(Common::BinaryWriter& writer) const {
  for (int32_t version : known_versions_) {
    // The length stands before the body, so the body has to be complete before the header is
    // written. The particle section, for example, becomes 2590, then 1, then one byte. A section
    // that writes nothing, such as the perks without a party, still gets its header with length 0.
    Common::MemoryStream body;
    Common::BinaryWriter body_writer(body);
    write_specific(version, body_writer);
    writer.WriteInt32(version);
    writer.WriteInt32(static_cast<int32_t>(body.Length()));
    writer.WriteBytes(body.data(), static_cast<size_t>(body.Length()));
  }
  for (const auto& [version, bytes] : unknown_sections_) {
    writer.WriteInt32(version);
    writer.WriteInt32(static_cast<int32_t>(bytes.size()));
    writer.WriteBytes(bytes.data(), bytes.size());
  }
}

void Game_patches::binary_read(Common::BinaryReader& reader) {
  Common::Stream& stream = reader.BaseStream();
  // Fewer than two bytes left cannot start a header, so the loop stops one byte early; the
  // repositioning at its end counts on this.
  while (stream.Position() < stream.Length() - 1) {
    const int32_t version = reader.ReadInt32();
    const int32_t length = reader.ReadInt32();
    // A negative length would seek backwards and read the same bytes again for ever.
    if (length < 0) throw Common::FormatError("negative section length " + std::to_string(length));
    const int64_t start = stream.Position();
    // Set before the version is judged, so last_version_ can also be the implausible value that
    // ended the block.
    last_version_ = version;
    const bool known = std::find(known_versions_.begin(), known_versions_.end(), version) != known_versions_.end();
    // One unsigned comparison tests both ends: 1999 gives -1, which becomes a huge number and
    // fails, 3000 gives 1000 and passes, 3001 gives 1001 and fails.
    if (!known && static_cast<uint32_t>(version - kPlausibleFirst) > kPlausibleRange) break;
    // The writer always writes a whole body: one that runs past the end is a file cut short, and
    // what it held (perks, battle configurations, analytics...) would be lost without a word.
    if (start + length > stream.Length()) {
      throw Common::FormatError("section " + std::to_string(version) + " runs past the end of the file");
    }
    versions_read_.insert(version);
    if (known) {
      version_specific_reading(version, reader, length);
    } else {
      // If an unknown version occurs twice, the later bytes replace the earlier ones.
      unknown_sections_.insert_or_assign(version, reader.ReadBytes(length));
    }
    // Moves to the next header however much of the body was consumed. When the last section ends
    // exactly at the end of a 100-byte stream, the position becomes 99, and the loop condition 99
    // < 99 ends the walk.
    stream.SetPosition(std::min(start + length, stream.Length() - 1));
  }
  // The empty section has no body to act on, so its whole effect is this refresh, and only when it
  // was the last header read.
  if (last_version_ == kEmptySection) RefreshActorGraphics();
}

// Follows the same framing rules as binary_read but steps over the bodies. The stream is left
// where the walk stopped, so the caller has to set the position back before reading the same
// block.
std::set<int32_t> Game_patches::check_framing(Common::BinaryReader& reader) {
  std::set<int32_t> versions;
  Common::Stream& stream = reader.BaseStream();
  while (stream.Position() < stream.Length() - 1) {
    const int32_t version = reader.ReadInt32();
    const int32_t length = reader.ReadInt32();
    if (length < 0) throw Common::FormatError("negative section length " + std::to_string(length));
    // No separate test for known versions is needed, since all of them lie between 2000 and 3000.
    if (static_cast<uint32_t>(version - kPlausibleFirst) > kPlausibleRange) break;
    if (stream.Position() + length > stream.Length()) {
      throw Common::FormatError("section " + std::to_string(version) + " runs past the end of the file");
    }
    versions.insert(version);
    stream.SetPosition(stream.Position() + length);
  }
  return versions;
}

// Below 2590, the last entry of the table, the answer is true without looking at the set. From
// 2590 on all nine versions must be there: a set without 2507 gives false, while additional
// versions make no difference.
bool Game_patches::complete_for(int32_t game_version, const std::set<int32_t>& versions) {
  // Every save of a game that knew all the sections wrote all of them.
  if (game_version < kKnownVersions.back()) return true;
  return std::all_of(kKnownVersions.begin(), kKnownVersions.end(),
                     [&versions](int32_t version) { return versions.contains(version); });
}

// The costume and action cases read straight from the shared stream and leave the repositioning to
// binary_read. The cases that call SectionBody work on a copy that ends where the section ends.
void Game_patches::version_specific_reading(int32_t version, Common::BinaryReader& reader, int32_t length) {
  switch (version) {
    case kEmptySection:
      return;
    case kCostumes: {
      const int32_t count = reader.ReadCount(sizeof(int32_t));
      for (int32_t slot = 0; slot < count; ++slot) {
        const int32_t costume = reader.ReadInt32();
        // The value is read even when it is not used, to keep slots and values in step. Zero or
        // less, including the -1 written for a missing class, leaves the class's costume as it is.
        Game_Class* owner = costume > 0 ? ClassOfSlot(slot) : nullptr;
        if (owner) owner->set_costume_id(costume);
      }
      RefreshActorGraphics();
      return;
    }
    case kActions:
      ReadActionsFromReader(reader);
      return;
    case kMailbox: {
      Common::MemoryStream body = SectionBody(reader, length);
      Common::BinaryReader body_reader(body);
      // The new mailbox is filled before it is installed, so if reading throws, the current one
      // stays in place.
      auto mailbox = std::make_shared<Game_MailBox>();
      mailbox->binary_read(body_reader);
      Game_MailBox::set_instance(std::move(mailbox));
      return;
    }
    case kPartyPerks: {
      // Saves written before the slots were kept carry an empty body: the party keeps its perks.
      if (length == 0 || !Globals::game_party) return;
      Common::MemoryStream body = SectionBody(reader, length);
      Common::BinaryReader body_reader(body);
      Globals::game_party->get_perks().read_slots(body_reader);
      return;
    }
    case kBattleConfigurations: {
      Common::MemoryStream body = SectionBody(reader, length);
      Common::BinaryReader body_reader(body);
      Game_BattleConfigurations::read_section(body_reader);
      return;
    }
    case kAnalytics:
      // The account number takes the first four bytes and the analytics record the rest. A section
      // of length 4 therefore sets the number and leaves the analytics alone.
      Account().analytics_number = reader.ReadInt32();
      ReadAnalyticsBody(reader, int64_t{length} - static_cast<int64_t>(sizeof(int32_t)), &Game_Analitics::binary_read_v2480);
      return;
    case kAnalyticsTimes:
      ReadAnalyticsBody(reader, length, &Game_Analitics::binary_read_v2507);
      return;
    case kParticleLimit:
      // Saves written before the option was kept have an empty body: the option's default.
      Particle_Engine::set_limit_particle(length >= 1 && Remaining(reader) >= 1 && reader.ReadBoolean());
      return;
    default:
      return;
  }
}

void Game_patches::write_specific(int32_t version, Common::BinaryWriter& writer) const {
  switch (version) {
    case kEmptySection:
      return;
    case kCostumes: {
      const auto& classes = Globals::game_classes->classes;
      writer.WriteInt32(Game_Actors::kSlotCount);
      // A value is written for every slot, present or not, because the reader takes the slot from
      // the position in the list.
      for (int32_t slot = 0; slot < Game_Actors::kSlotCount; ++slot) {
        const bool present = slot < static_cast<int32_t>(classes.size()) && classes[static_cast<size_t>(slot)];
        writer.WriteInt32(present ? classes[static_cast<size_t>(slot)]->get_costume_id() : -1);
      }
      return;
    }
    case kActions:
      WriteActionsOnWriter(writer);
      return;
    case kMailbox:
      Game_MailBox::get_instance().binary_write(writer);
      return;
    case kPartyPerks:
      if (Globals::game_party) Globals::game_party->get_perks().write_slots(writer);
      return;
    case kBattleConfigurations:
      if (Globals::game_battle_configurations) {
        Globals::game_battle_configurations->write_section(writer);
      } else {
        // A default object writes the section when there is no global one, so the section gets its
        // usual form either way.
        Game_BattleConfigurations().write_section(writer);
      }
      return;
    case kAnalytics: {
      RPG::AccountData& account = Account();
      // Writing can change the account here: 0 counts as not yet assigned, and the number drawn is
      // stored so that later saves reuse it.
      if (account.analytics_number == 0) account.analytics_number = Globals::random->Next();
      writer.WriteInt32(account.analytics_number);
      Analytics().binary_write_v2480(writer);
      return;
    }
    case kAnalyticsTimes:
      Analytics().binary_write_v2507(writer);
      return;
    case kParticleLimit:
      writer.WriteBoolean(Particle_Engine::get_limit_particle());
      return;
    default:
      return;
  }
}

void Game_patches::ReadActionsFromReader(Common::BinaryReader& reader) {
  const int32_t count = reader.ReadCount(sizeof(int32_t));
  for (int32_t slot = 0; slot < count; ++slot) {
    const int32_t rules = reader.ReadInt32();
    // A negative count marks a slot without a class. No rules follow it, and the rules already in
    // memory stay.
    if (rules < 0) continue;
    // Checked before reserve, so a damaged count cannot ask for a huge block of memory. A rule
    // takes 40 bytes: with 100 bytes left, 2 rules pass and 3 throw. If the rule record changes
    // size, kActionBytes has to follow.
    if (rules > Remaining(reader) / kActionBytes) throw Common::FormatError("auto-battle rule count past the end");
    std::vector<RPG::Enemy_Action> list;
    list.reserve(static_cast<size_t>(rules));
    for (int32_t i = 0; i < rules; ++i) list.emplace_back(reader);
    // A class saved without rules comes back with this single default rule, so no list installed
    // here is empty.
    if (list.empty()) {
      RPG::Enemy_Action rule;
      rule.target_condition = Game_Class::kDefaultRuleTargetCondition;
      list.push_back(rule);
    }
    // The rules were read even if the slot has no class, since the next slot's count comes after
    // them.
    if (Game_Class* owner = ClassOfSlot(slot)) owner->auto_actions = std::move(list);
  }
}

void Game_patches::WriteActionsOnWriter(Common::BinaryWriter& writer) {
  const auto& classes = Globals::game_classes->classes;
  writer.WriteInt32(Game_Classes::kSlotCount);
  for (int32_t slot = 0; slot < Game_Classes::kSlotCount; ++slot) {
    // A missing class is written as -1 and a class without rules as 0; the reader treats the two
    // differently.
    const Game_Class* owner = slot < static_cast<int32_t>(classes.size()) ? classes[static_cast<size_t>(slot)].get() : nullptr;
    if (!owner) {
      writer.WriteInt32(-1);
      continue;
    }
    writer.WriteInt32(static_cast<int32_t>(owner->auto_actions.size()));
    for (const RPG::Enemy_Action& rule : owner->auto_actions) rule.binary_write(writer);
  }
}
