#pragma once
// Where the troop of an online battle finds the public record of the party it fights: the
// opponents downloaded for the arena, the friends' records kept in the save, or the player's own
// record; or a saved battle configuration by its index.
#include <map>
#include <memory>
#include <mutex>
#include <string>

class PublicData;

namespace OpponentRecords {

// Opponents downloaded for the arena, by key; filled by the arena. Downloads fill it from reply
// threads: read and write it under lock().
std::map<std::string, std::shared_ptr<PublicData>>& downloaded();
std::mutex& lock();
// The record stored under `key`: a downloaded opponent, else a friend's record of the save, else
// the player's own record. Null when none can be read.
std::shared_ptr<PublicData> find(const std::string& key);
// The player's party with a saved battle configuration applied, by the decimal index text; null
// when the text is no index or no such configuration can be built.
std::shared_ptr<PublicData> from_configuration(const std::string& index_text);
// The player's own public record as the game stands: heroes 1 to 4 (an empty place for a hero the
// game lacks), the party's members in order followed by the heroes that are not members, its
// equipped perks and the chosen arena background. An empty record without a party or heroes.
std::shared_ptr<PublicData> own_party_record();

}  // namespace OpponentRecords
