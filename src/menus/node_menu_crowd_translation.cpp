/*
 * Lists the known beta languages as flags and leads the player from a flag to a restart in the new
 * language. A flag's action queues a question, its answer goes to betaLangPromptSelected, a second
 * answer goes to confirmSelected, and that stores the choice and schedules restart_when_on_map.
 * These later steps are static and receive plain integers, so they do not depend on the flag node
 * still existing. The way out of community translation is shorter: it skips the confirmation and
 * opens the language scene.
 */
#include "menus/node_menu_crowd_translation.h"

#include <memory>
#include <string>

#include "app/application_utilities.h"
#include "app/beta_languages.h"
#include "app/globals.h"
#include "app/vocab.h"
#include "data/sound_manager.h"
#include "map/game_message.h"
#include "menus/scene_new_interface.h"
#include "menus/window_smart.h"
#include "online/offline_scheduler.h"
#include "online/social_utilities.h"
#include "state/game_strings.h"
#include "state/game_switches.h"
#include "state/save_load_utilities.h"
#include "ui/messages_manager.h"
#include "ui/scene_base.h"
#include "ui/window_message.h"
#include "ui/scene_language.h"
#include "util/scheduled_task.h"

namespace crowd_translation_page {

// Entry i of the page's vocabulary list, or an empty text when a translation left it out.
std::string Word(size_t i) {
  const auto& list = Vocab::crowd_translation_lists;
  return i < list.size() ? list[i] : std::string();
}

std::string CurrentCode() {
  return Globals::game_strings ? Globals::game_strings->get_beta_lang() : std::string(BetaLanguages::kNone);
}

void Sound(void (RPG::SoundManager::*play)()) {
  if (auto* sound = RPG::SoundManager::get_instance()) (sound->*play)();
}

void Ask(const std::string& question, std::vector<std::string> answers, Messages_Manager::ChoiceCallback callback) {
  Messages_Manager::EnqueueMessage({question}, 0, Messages_Manager::kWaitForPlayer, std::move(answers),
                                   std::move(callback), Messages_Manager::kBubble);
}

// Language and tools switch are set together, so that leaving the community translation also turns
// the tools off. Either half is skipped while its global object does not exist.
void SetChoice(const std::string& code, bool tools_on) {
  if (Globals::game_strings) Globals::game_strings->set_beta_lang(code);
  if (Globals::game_switches) Globals::game_switches->set_translation_tools(tools_on);
}

}  // namespace crowd_translation_page

using crowd_translation_page::Word;

Node_Menu_CrowdTranslation::Node_Menu_CrowdTranslation() : Node_Menu(Vocab::crowd_translation_title) {
  const std::string current = crowd_translation_page::CurrentCode();
  int32_t selected = 0;
  for (size_t i = 0; i < BetaLanguages::kCodes.size(); ++i) {
    if (!BetaLanguages::IsKnown(BetaLanguages::kCodes[i])) continue;
    // Taken before the flag is added, so it is the flag's position among the children. Unknown
    // codes are skipped, so this can differ from i: with code 1 unknown, code 2 becomes child 1.
    if (BetaLanguages::kCodes[i] == current) selected = child_count();
    auto flag = std::make_unique<Node_Flag>(static_cast<int32_t>(i));
    flag->parent = this;
    add_child(std::move(flag));
  }
  set_sub_menu_index(selected);
}

Node_Menu_CrowdTranslation::Node_Flag::Node_Flag(int32_t index)
    : Node_Menu(std::any(index), true), language_index(index) {
  // The language in use cannot be picked again. This is decided once, when the page is built.
  enabled = crowd_translation_page::CurrentCode() != BetaLanguages::kCodes[static_cast<size_t>(index)];
}

int32_t Node_Menu_CrowdTranslation::Node_Flag::draw_node(ThreeNode& node, std::optional<platform::Point> point) {
  // Without a point the call only measures and draws nothing.
  if (!point) return kFlagHeight;
  if (Window_Smart* w = get_smart_window()) {
    use_row_color(*w);
    const std::string name = language_index == 0 ? Word(6)
                                                 : std::string(BetaLanguages::kNames[size_t(language_index)]);
    w->draw_text_now(point->X + kNameX, point->Y, kNameWidth, kFlagHeight, name, 0);
    w->draw_icon(BetaLanguages::FlagIcon(language_index), point->X, point->Y, node.enabled);
    // Puts back the normal colour after use_row_color, so the row's colour does not carry over to
    // later drawing.
    w->font_color = Window::get_normalFontColor();
  }
  return point->Y + kFlagHeight;
}

void Node_Menu_CrowdTranslation::Node_Flag::on_action(ThreeNode& node, int32_t position) {
  using crowd_translation_page::Ask;
  if (!node.enabled) {
    crowd_translation_page::Sound(&RPG::SoundManager::play_buzzer);
    return;
  }
  const int32_t index = language_index;
  const auto answer = [index](int32_t choice) { betaLangPromptSelected(choice, index); };
  // This question has two answers, so the callback receives 0 to leave the community translation
  // or 1 to stay.
  if (position == 0) {
    Messages_Manager::EnqueueMessage(Word(5), 0, Messages_Manager::kWaitForPlayer);
    Ask(Word(8), {Word(6), Word(3)}, answer);
    return;
  }
  // Taking part needs a registered player; others get the buzzer and an explanation, and nothing
  // is stored.
  if (!SocialUtilities::get_is_registered()) {
    crowd_translation_page::Sound(&RPG::SoundManager::play_buzzer);
    Messages_Manager::EnqueueMessage(Word(10), 0, Messages_Manager::kWaitForPlayer);
    return;
  }
  Messages_Manager::EnqueueMessage(Word(0), 0, Messages_Manager::kWaitForPlayer);
  // The order of the answers matters: 0 takes part with the translation tools, 1 without them, 2
  // cancels.
  Ask(Word(9), {Word(1), Word(2), Word(3)}, answer);
}

void Node_Menu_CrowdTranslation::Node_Flag::betaLangPromptSelected(int32_t choice, int32_t language_index) {
  if (language_index == 0) {
    if (choice == 1) {
      crowd_translation_page::Sound(&RPG::SoundManager::play_cancel);
      return;
    }
    // Queued for the next update instead of being done inside the answer callback. The pop
    // precedes the push, so the language scene replaces the scene on top.
    Globals::RunOnNextUpdate([] {
      LoadSaveUtilities::save_temp();
      crowd_translation_page::SetChoice(std::string(BetaLanguages::kNone), false);
      Globals::scene_stack_pop_last();
      auto scene = std::make_unique<Scene_Language>(false);
      Globals::scene_stack_push(std::move(scene));
    });
    return;
  }
  if (Window_Message* message = Scene_Base::first_message_window()) message->active = false;
  if (choice == 2) {
    crowd_translation_page::Sound(&RPG::SoundManager::play_cancel);
    return;
  }
  if (choice == 0) Messages_Manager::EnqueueMessage(Word(4), 0, Messages_Manager::kWaitForPlayer);
  const auto& answers = Vocab::crowd_translation_confirm_answers;
  // Missing vocabulary becomes an empty answer, which keeps the count at two and index 0 as the
  // one that goes ahead.
  crowd_translation_page::Ask(
      Vocab::crowd_translation_confirm,
      {answers.size() > 0 ? answers[0] : std::string(), answers.size() > 1 ? answers[1] : std::string()},
      [choice, language_index](int32_t answer) { confirmSelected(answer, choice, language_index); });
}

void Node_Menu_CrowdTranslation::Node_Flag::confirmSelected(int32_t answer, int32_t choice, int32_t language_index) {
  // Refusing here does more than cancel: a language chosen earlier is dropped too, whereas choice
  // 2 of the first question leaves it untouched.
  if (answer != 0) {
    crowd_translation_page::SetChoice(std::string(BetaLanguages::kNone), false);
    crowd_translation_page::Sound(&RPG::SoundManager::play_cancel);
    return;
  }
  crowd_translation_page::SetChoice(std::string(BetaLanguages::kCodes[size_t(language_index)]), choice == 0);
  // The menu has to close, because the scheduled task does nothing until the map is the current
  // scene.
  if (Scene_NewInterface* scene = get_scene()) scene->Esci();
  if (OfflineScheduler* scheduler = Globals::offline_scheduler.get()) {
    scheduler->Schedule(
        std::make_shared<Common::ScheduledTask>(kRestartTask, [] { return restart_when_on_map(); }, 1, -1, 1));
  }
}

bool Node_Menu_CrowdTranslation::Node_Flag::restart_when_on_map() {
  Scene_Base* scene = Globals::get_scene();
  if (!scene || scene->get_scene_type() != 0) return false;
  // The save comes first, while the map and the stored choice are still in place; the restart
  // comes last.
  Globals::RunOnNextUpdate([] {
    LoadSaveUtilities::save_temp();
    Globals::scene_stack_pop_last();
    if (Globals::game_message) Globals::game_message->Clear();
    ApplicationUtilities::restart_game();
  });
  // Returned once the work is queued, before it has run.
  return true;
}
