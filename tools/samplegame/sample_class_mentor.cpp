/*
 * Builds the class mentor's town event and the items behind it. AddClassEmblems fills slots of an
 * existing item list, and TownClassMentor makes a two-page event that hands those items over by
 * id, so both rely on the same id constants. The first page gives the gifts, sets self switch A
 * and opens the class change; the second needs that switch and gives nothing.
 */
#include "samplegame/sample_class_mentor.h"

#include <string>
#include <utility>

#include "data/class.h"
#include "data/usable_item.h"
#include "map/script_keywords.h"
#include "samplegame/event_commands.h"
#include "samplegame/sample_party.h"
#include "samplegame/sample_town_events.h"
#include "state/game_party.h"

namespace samplegame {

namespace {

constexpr int32_t kEmblemIcon = 221;
constexpr int32_t kCostumeIcon = 222;
constexpr int32_t kScriptLine = 355;

// The script line that opens the class change.
std::string ClassChangeLine() {
  return std::string(ScriptKeywords::kMarker) + std::string(ScriptKeywords::kClassChange);
}

RPG::EventCommand GiveItem(int32_t id, int32_t amount) {
  return Command(kChangeItems, 0, {id, int32_t{0}, int32_t{0}, amount});
}

void Costume(RPG::Item& item, const char* name, int32_t costume) {
  item.name = item.base_name = name;
  item.icon_index = kCostumeIcon;
  item.description = "A costume for one class.";
  item.occasion = 3;
  item.int_m = -Game_Party::kSkillItemCode - costume;
}

}  // namespace

void AddClassEmblems(std::vector<RPG::Item>& items) {
  const std::vector<RPG::Class> classes = PartyClasses();
  for (const RPG::Class& cls : classes) {
    // Item ids start at 1 and slots at 0, hence the 2: class 2 has emblem item 182, in slot 181.
    const size_t index = size_t(kFirstEmblem + cls.id - 2);
    if (index >= items.size()) continue;
    RPG::Item& emblem = items[index];
    emblem.name = emblem.base_name = cls.name + " Emblem";
    emblem.icon_index = kEmblemIcon;
    emblem.description = "Unlocks a class.";
    emblem.occasion = 3;
    emblem.priority = 1;
  }
  // The costume slots are indexed without a bounds check, so the list must already reach item 213.
  Costume(items[kFestivalGarb - 1], "Festival Garb", kFestivalCostume);
  Costume(items[kMageRobe - 1], "Ceremonial Robe", kMageRobeCostume);
  Costume(items[kTravellerCloak - 1], "Traveller's Cloak", kCloakCostume);
}

RPG::Event TownClassMentor() {
  Commands first = MessageCommands("", 0, {"mentor_greeting"});
  for (int32_t class_id : kMentorClasses) first.push_back(GiveItem(kFirstEmblem + class_id - 1, 1));
  first.push_back(GiveItem(kFireShard, kShardsGiven));
  first.push_back(GiveItem(kFestivalGarb, 1));
  first.push_back(GiveItem(kTravellerCloak, 1));
  first.push_back(Command(kControlSelfSwitch, 0, {std::string("A"), int32_t{0}}));
  first.push_back(Command(kScriptLine, 0, {ClassChangeLine()}));
  RPG::Event mentor = Npc(kMentorEventId, "Class mentor", kMentorX, kMentorY, "npc_mentor", std::move(first));

  RPG::Event_Page again = mentor.pages[0];
  again.condition.self_switch_valid = true;
  // Replacing the copied command list keeps the gifts from being handed out again, while the other
  // page settings carry over.
  again.list = MessageCommands("", 0, {"mentor_again"});
  again.list.push_back(Command(kScriptLine, 0, {ClassChangeLine()}));
  again.list.push_back(RPG::EventCommand());
  mentor.pages.push_back(std::move(again));
  return mentor;
}

}  // namespace samplegame
