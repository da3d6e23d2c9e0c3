#pragma once
// The public party records of the local game server's sample players, written into the content
// root's public_records folder as "<name>.pub"; the server's seed uploads them to the blob store.
#include <string>

namespace samplegame {

void WriteSamplePublicRecords(const std::string& content_root);

}  // namespace samplegame
