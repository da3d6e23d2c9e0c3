#pragma once
// The state records of a save in their fixed order, shared by the slot stream and the folder
// layout: the live objects to write, and the steps that read each record into a new object and
// install it in its global slot.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class IBinarizable;
class SaveDataBase;

namespace save_records {

// Reads one record into an object; `file` names it in the folder layout, the stream ignores it.
using RecordSource = std::function<void(const char* file, IBinarizable& object)>;

// Records 6 to 16 of the live state (after the header and the game group), with their folder-layout
// file names. Missing optional objects are replaced by fresh ones first.
std::vector<std::pair<const char*, const IBinarizable*>> live_records();

// New empty objects for records 6 to 14, in order, that belong to no global slot.
std::vector<std::unique_ptr<IBinarizable>> fresh_records_before_achievements();

// Installs the music of a header and its public record.
void take_header(const SaveDataBase& header, bool install_public_record);
// The game group (system, message, switches, variables), with the extra-follower rule.
void install_game(const RecordSource& source);
void install_self_switches(const RecordSource& source);
void install_map(const RecordSource& source);
void install_classes(const RecordSource& source);
void install_strings(const RecordSource& source);
void install_actors(const RecordSource& source);
void install_party(const RecordSource& source);
void install_player(const RecordSource& source);
void install_autolight(const RecordSource& source);
void install_options(const RecordSource& source);
// A save of another database version sets the map up again; then the player's camera area.
void settle_map();
// A fresh achievement table that takes the saved step counts.
void install_achievements(const RecordSource& source);

}  // namespace save_records
