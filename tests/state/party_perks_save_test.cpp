// The party's perk slots travel with the save, in their own section of the slot file's block.
#include <gtest/gtest.h>

#include <array>

#include "battle/game_perks.h"
#include "save_fixture.h"
#include "state/game_patches.h"

namespace {

using Slots = std::array<int32_t, Game_Perks::slot_count>;

Game_Perks& PartyPerks() { return Globals::game_party->get_perks(); }

TEST_F(SaveGameTest, ThePartysPerkSlotsComeBackWithTheSave) {
  ASSERT_EQ(PartyPerks().equipped_perks, (Slots{1, 2, 0, 0, 0, 0, 0, 0})) << "a new game's perks";
  PartyPerks().equipPerk(0, 0);
  PartyPerks().equipPerk(7, 2);
  PartyPerks().equipPerk(12, 7);
  const Slots saved = PartyPerks().equipped_perks;
  const int32_t points = PartyPerks().used_points;
  LoadSaveUtilities::save_temp();
  Globals::game_party = std::make_shared<Game_Party>();
  LoadSaveUtilities::load_complete(TempFile());
  EXPECT_EQ(PartyPerks().equipped_perks, saved);
  EXPECT_EQ(PartyPerks().used_points, points);
  EXPECT_EQ(PartyPerks().effects_by_type[6].size(), 1u) << "the loaded perks' effects are in place";
}

TEST_F(SaveGameTest, OlderPerkSectionsStillLoad) {
  // A section written when the game carried it as bytes has the same layout; one written before
  // the game kept perks at all is empty and leaves the party's perks alone.
  struct Case {
    std::vector<int32_t> body;
    Slots expected;
  };
  const std::vector<Case> cases = {
      {{8, 0, 5, 0, 0, 0, 0, 0, 9}, {0, 5, 0, 0, 0, 0, 0, 9}},
      {{}, {1, 2, 0, 0, 0, 0, 0, 0}},
      {{8, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Globals::game_party = std::make_shared<Game_Party>();
    Common::MemoryStream block;
    Common::BinaryWriter writer(block);
    writer.WriteInt32(2420);
    writer.WriteInt32(static_cast<int32_t>(c.body.size() * sizeof(int32_t)));
    for (int32_t value : c.body) writer.WriteInt32(value);
    for (int32_t value : {2590, 1}) writer.WriteInt32(value);
    writer.WriteBoolean(true);
    block.SetPosition(0);
    Common::BinaryReader reader(block);
    Game_patches patches;
    patches.binary_read(reader);
    EXPECT_EQ(PartyPerks().equipped_perks, c.expected) << c.body.size();
    EXPECT_EQ(patches.last_version(), 2590) << "the next section is still read";
  }
}

}  // namespace
