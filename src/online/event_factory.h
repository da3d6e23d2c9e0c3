#pragma once
// Map events built in code rather than read from map data: the sign with which a friend's message is
// placed on a map, the message page beneath it, and single event commands. Everything returned is
// new; placing an event on the map (and among the system's network events) is the caller's work.
//
// A built page only ever holds message, choice, end and erase commands, so an event made from text
// that came over the network can show that text and nothing else.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/event.h"

namespace Factories::EventFactory {

// The name of message events and the character sheet they are drawn with.
inline constexpr const char* kNetMessageName = "NetMessage";
inline constexpr const char* kMessageSheet = "!net_messages";

// One choice of a choice command: its label and the commands of its branch (indents as given).
using Choice = std::pair<std::string, std::vector<RPG::EventCommand>>;

// A new event named `name` at (x, y) with `pages`, its id one above the largest id among the
// current map's events (1 when there is no map or it has no events), digested back into the form
// events are stored in.
RPG::Event Create(const std::string& name, int32_t x, int32_t y, std::vector<RPG::Event_Page> pages);
// The event of a friend's message: one message page without a choice.
RPG::Event CreateNetMessage(const std::string& text, int32_t x, int32_t y);
// A page started with the action button on its tile that shows `text` and an empty line; with a
// choice, the player can then leave the sign or erase it.
RPG::Event_Page PrepareMessagePage(const std::string& text, bool with_choice);

// 101: starts a message with a face and three values.
RPG::EventCommand CeateStartTextCommand(const std::string& face_name, int32_t a, int32_t b, int32_t c);
// 401: one line of a message.
RPG::EventCommand CreateTextCommand(const std::string& text);
// 102 with the labels and the cancel type, then for each choice its 402 branch start, its
// commands and a 115 at indent 1, then the end of the list (0).
std::vector<RPG::EventCommand> CreateChoiceCommand(int32_t cancel_type, const std::vector<Choice>& choices);
// 214: erases the running event.
RPG::EventCommand RemoveEventCommand();
// 0: the end of a list.
RPG::EventCommand CreateEndListCommand();

}  // namespace Factories::EventFactory
