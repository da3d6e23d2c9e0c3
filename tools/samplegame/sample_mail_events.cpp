/*
 * Builds one event with two pages: the first runs the welcome script, turns on self switch A and
 * opens the mailbox, and the second waits for that switch.
 */
#include "samplegame/sample_mail_events.h"

#include <string>

#include "map/script_keywords.h"
#include "samplegame/event_commands.h"

namespace samplegame {

RPG::Event TownPostBox() {
  constexpr int32_t kScript = 355;
  const std::string marker(ScriptKeywords::kMarker);
  const std::string welcome = marker + std::string(ScriptKeywords::kMail) + "Postmaster " + kWelcomeMailKey;
  const std::string open = marker + std::string(ScriptKeywords::kMailbox);
  RPG::Event box = MakeEvent(kPostBoxId, "Post box", kPostBoxX, kPostBoxY, "postbox",
                             {Command(kScript, 0, {welcome}),
                              Command(kControlSelfSwitch, 0, {std::string("A"), int32_t{0}}),
                              Command(kScript, 0, {open})});
  // Later visits only open the page.
  RPG::Event_Page later = box.pages[0];
  later.condition.self_switch_valid = true;
  // Only the condition and the commands differ from the copied page; this list is written whole,
  // so it ends with its own empty command.
  later.list = {Command(kScript, 0, {open}), RPG::EventCommand()};
  box.pages.push_back(std::move(later));
  return box;
}

}  // namespace samplegame
