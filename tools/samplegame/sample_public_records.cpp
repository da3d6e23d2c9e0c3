#include "samplegame/sample_public_records.h"

#include <filesystem>
#include <fstream>

#include "arena/public_data.h"
#include "data/class.h"
#include "gameserver/sample_players.h"
#include "samplegame/sample_party.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"

namespace samplegame {

void WriteSamplePublicRecords(const std::string& content_root) {
  const auto folder = std::filesystem::path(content_root) / SamplePlayers::kRecordsFolder;
  std::filesystem::create_directories(folder);
  const std::vector<RPG::Class> classes = PartyClasses();
  for (size_t player = 0; player < SamplePlayers::kNames.size(); ++player) {
    PublicData record;
    const int32_t n = static_cast<int32_t>(player);
    for (int32_t hero = 0; hero < 3; ++hero) {
      // Each hero in one of its ten classes; the class costume names the class.
      const int32_t class_id = 10 * hero + (n + hero) % 10 + 1;
      PublicData::PublicActorData actor;
      actor.actor_id = hero + 1;
      actor.class_name = classes[static_cast<size_t>(class_id - 1)].name;
      actor.level = 5 + (n * 3 + hero) % 25;
      actor.costume_id = class_id;
      actor.stat_bonus.assign(8, 0);
      record.actors.push_back(actor);
    }
    // A record holds four places; the sample's fourth holds no hero, and fights on neither side.
    record.actors.emplace_back();
    record.party_order = {1, 2, 3, 4};
    Common::MemoryStream stream;
    Common::BinaryWriter writer(stream);
    record.binary_write(writer);
    const std::vector<uint8_t> bytes = stream.ToArray();
    std::ofstream out(folder / (std::string(SamplePlayers::kNames[player]) + ".pub"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}

}  // namespace samplegame
