#pragma once
// The sample game's recorded first session, made with the game's own gameplay recorder: a first
// start (the language chosen), then, recorded, the town, a talk with the elder (his question
// answered), the inn through its door and back out into the town. The session is played through
// key presses that wait on what the game shows, not on frame counts, so it follows the content.
#include <string>

namespace samplegame {

// The recording's files in the content folder: <name>.rec and its snapshot <name>.sav.
inline constexpr const char* kFirstSessionName = "first_session";

// Plays the session headless on the content at `content_root`, with the game's storages under
// `save_root` (an empty folder), and writes the recorder's two files into `out_folder`. Returns
// the record file's path. Throws std::runtime_error when the game does not do what the session
// expects.
std::string RecordFirstSession(const std::string& content_root, const std::string& save_root,
                               const std::string& out_folder);

}  // namespace samplegame
