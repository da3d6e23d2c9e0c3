// The battler's part of an actor's save record.
#include "battle/game_battler.h"
#include "battle/token.h"
#include "util/binary_extensions.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace {
// Written in place of an entry whose token list is empty.
constexpr int32_t kEmptyEntry = -1;
// A token record: three int32, two float32 and a bool.
constexpr size_t kTokenRecordBytes = 21;
}  // namespace

// Writes the fixed fields first, then the states' token lists under their ids. binary_read takes
// the values in exactly this order, and nothing in the record names a field, so a change here
// needs the same change there.
void Game_Battler::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(battle_index);
  writer.WriteInt32(index);
  writer.WriteInt32(hp);
  writer.WriteInt32(mp);
  for (int32_t plus : {mig_plus, luk_plus, cha_plus, ski_plus, hea_plus, cons_plus, rfx_plus, agi_plus}) {
    writer.WriteInt32(plus);
  }
  BinaryExtensions::binary_write(skills_id, writer);
  BinaryExtensions::binary_write(state_ids, writer);
  writer.WriteInt32(side);
  writer.WriteInt32(0);  // reserved
  writer.WriteBoolean(get_isRightUnit());
  // Counts empty lists too, so the loop has to write something for each of them. No list with
  // tokens may have the id -1, which the reader takes for an entry without a body.
  writer.WriteInt32(static_cast<int32_t>(state_tokens.size()));
  for (const auto& [id, tokens] : state_tokens) {
    if (tokens.empty()) {
      writer.WriteInt32(kEmptyEntry);
      continue;
    }
    writer.WriteInt32(id);
    writer.WriteInt32(static_cast<int32_t>(tokens.size()));
    for (const auto& token : tokens) token->binary_write(writer);
  }
}

void Game_Battler::binary_read(Common::BinaryReader& reader) {
  battle_index = reader.ReadInt32();
  index = reader.ReadInt32();
  // Assigned directly: set_hp would clamp against stats not yet read and could set off a death or
  // a revival.
  hp = reader.ReadInt32();
  mp = reader.ReadInt32();
  for (int32_t* plus : {&mig_plus, &luk_plus, &cha_plus, &ski_plus, &hea_plus, &cons_plus, &rfx_plus, &agi_plus}) {
    *plus = reader.ReadInt32();
  }
  skills_id = BinaryExtensions::ReadListInt32(reader);
  state_ids = BinaryExtensions::ReadListInt32(reader);
  side = reader.ReadInt32();
  // Read and dropped, as is the flag after it, so that the next read starts at the token lists.
  reader.ReadInt32();    // reserved
  reader.ReadBoolean();  // the right-side flag follows from the unit
  state_tokens = SDictionary<int32_t, TokenList>();
  // The smallest entry is the lone empty marker, one int32, so that is the size per entry given
  // here.
  const int32_t entries = reader.ReadCount(sizeof(int32_t));
  for (int32_t entry = 0; entry < entries; ++entry) {
    const int32_t id = reader.ReadInt32();
    if (id == kEmptyEntry) continue;
    const int32_t count = reader.ReadCount(kTokenRecordBytes);
    TokenList tokens;
    for (int32_t i = 0; i < count; ++i) {
      auto token = std::make_shared<Token>();
      token->binary_read(reader);
      tokens.push_back(std::move(token));
    }
    state_tokens.insert_or_assign(id, std::move(tokens));
  }
}
