/*
 * Splits a server reply into fields and fills the table only once the status word and the field
 * count are accepted. After that a malformed number becomes 0 instead of rejecting the reply. The
 * remaining methods turn the parsed statistic into display values.
 */
#include "arena/game_public_table.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "app/vocab.h"
#include "arena/arena_scene_support.h"
#include "online/social_utilities.h"
#include "util/ext_generic.h"
#include "online/wire_protocol.h"
#include "state/game_party.h"

namespace public_table {

constexpr size_t kRequiredFields = 6;

// A failed parse gives 0, as the game's tolerant parses do.
int32_t TolerantInt(const std::string& text) { return SocialUtilities::ParseInt(text).value_or(0); }

// Takes a copy so the decimal comma can be replaced: "7,5" is parsed as "7.5". Trailing spaces are
// accepted, but other trailing text, as in "7x", or a value too large for a float gives 0.
float TolerantFloat(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  const char* begin = text.c_str();
  char* end = nullptr;
  const float value = std::strtof(begin, &end);
  if (end == begin || !std::isfinite(value)) return 0;
  while (*end == ' ') ++end;
  return *end == '\0' ? value : 0;
}

}  // namespace public_table

Game_PublicTable::Game_PublicTable(const std::string& reply) {
  using namespace public_table;
  const std::vector<std::string> fields = SocialUtilities::SplitFields(reply, Wire::kPublicTableSeparator);
  std::string word = fields.empty() ? std::string() : fields[0];
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char may hold.
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
  // Leaves before any field is stored, so a rejected reply keeps the defaults, such as level 1 and
  // rank 1.
  if (word != Wire::kPublicTableWord || fields.size() < kRequiredFields) return;
  user_name = fields[1];
  level = TolerantInt(fields[2]);
  second_int = TolerantInt(fields[3]);
  stat = TolerantFloat(fields[4]);
  costumes = Game_Party::costumes_from_packed_class_preview(TolerantInt(fields[5]));
  if (fields.size() > kRequiredFields) rank = TolerantInt(fields[6]);
  ok_ = true;
}

// With the default rounding mode 6.5 gives 6 and 7.5 gives 8.
int32_t Game_PublicTable::rounded_stat() const { return static_cast<int32_t>(std::nearbyint(stat)); }

std::string Game_PublicTable::rating_text() const {
  return Ext_Generic::Format(ArenaScenes::Entry(Vocab::ladder_page_texts, 7),
                             {ArenaScenes::Entry(Vocab::ladder_texts, 8), std::to_string(rounded_stat()),
                              std::to_string(Wire::kPublicTableRatingScale)});
}
