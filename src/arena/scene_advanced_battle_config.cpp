// The arena hub's set-up pages: skills and auto-battle rules of the party, the battle background,
// and the six saved configurations with their actions and drawers.
#include <algorithm>
#include <string>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "platform/texture.h"
#include "app/vocab.h"
#include "arena/battle_config_slots.h"
#include "arena/game_battle_configurations.h"
#include "arena/scene_advanced_battle.h"
#include "battle/game_perks.h"
#include "data/cache.h"
#include "data/usable_item.h"
#include "data/sound_manager.h"
#include "data/troop.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"
#include "map/game_map.h"
#include "map/game_message.h"
#include "menus/node_auto_action.h"
#include "menus/node_menu_battle_powers.h"
#include "menus/node_menu_main_menu.h"
#include "menus/window_smart.h"
#include "online/procedure.h"
#include "online/game_icon_log.h"
#include "online/social_utilities.h"
#include "app/graphics_management.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "state/game_variables.h"
#include "ui/messages_manager.h"
#include "ui/window_text_input.h"
#include "util/ext_generic.h"

namespace scene_advanced_battle_config {

// The volume and pitch pairs are passed to PlaySE: the confirm pair when a configuration is
// published or withdrawn, the loaded pair when one is loaded onto the party.
constexpr int32_t kConfirmVolume = 50, kConfirmPitch = 1;
constexpr int32_t kLoadedVolume = 80, kLoadedPitch = 0;
constexpr int32_t kPreviewCell = 64;
constexpr int32_t kTextBox = 209;
constexpr int32_t kLineHeight = 24;
// Source rectangle on a costume sheet: 32 by 32 pixels, starting 32 pixels from the left edge in
// the top row. DrawPart's callers subtract 16 and 32 from their coordinates to suit this size.
const platform::Rectangle kStandingFrame(32, 0, 32, 32);

// Looks up a label by its place in the vocabulary list and gives an empty string for an entry
// outside it, so a shorter list costs a label and not a crash. The sign is tested before the cast,
// because a negative number turned into size_t would become huge.
std::string ConfigText(int32_t entry) {
  const std::vector<std::string>& texts = Vocab::battle_config_texts;
  return entry >= 0 && size_t(entry) < texts.size() ? texts[size_t(entry)] : std::string();
}

// The chosen background lives in a game variable, not in the scene, so the background page, saving
// and loading all work on the same number. Without game variables the answer is 0.
int32_t ChosenBattleback() {
  return Globals::game_variables ? Globals::game_variables->get_Item(Scene_AdvancedBattle::kBattlebackVariable) : 0;
}

// Gives the live vector, not a copy, so changes made through it are changes to the stored
// configurations. It may hold fewer entries than the page has rows, because saveAutoConfig grows
// it on demand.
std::vector<std::unique_ptr<SingleBattleConfiguration>>* Slots() {
  return Globals::game_battle_configurations ? &Globals::game_battle_configurations->configurations : nullptr;
}

// Null means one of three things: no configurations exist, the slot is out of range, or the slot
// is empty. Callers treat them alike. The pointer is borrowed from the slot's unique_ptr, so it
// must not be kept past a save or a delete of that slot.
SingleBattleConfiguration* ConfigAt(int32_t slot) {
  auto* slots = Slots();
  if (!slots || slot < 0 || size_t(slot) >= slots->size()) return nullptr;
  return (*slots)[size_t(slot)].get();
}

void PlaySE(const char* name, int32_t volume, int32_t pitch) {
  if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->play_SE(name, volume, pitch);
}

void Log(const std::string& line) {
  if (const auto log = Procedure::get_log()) log->log(line);
}

// The members of the party that are heroes, in party order.
std::vector<Game_Actor*> Members() {
  std::vector<Game_Actor*> members;
  if (Globals::game_party) members = Globals::game_party->get_actor_members();
  return members;
}

// The costume graphic of a configuration part, standing, through the window's batch.
void DrawPart(Window_Smart& w, const ActorBattleConfig& part, int32_t x, int32_t y) {
  // Nothing is drawn outside an open batch, since Draw is valid only between the batch's begin and
  // end.
  if (!Globals::sprite_batch || !Globals::sprite_batch->drawing()) return;
  bool from_battlers = false;
  const auto sheet =
      RPG::Cache::Character(GraphicsManagement::kCostumePattern + std::to_string(part.costume_id), from_battlers);
  if (!sheet || !MySpriteBatch::checkTexture(sheet.get())) return;
  // The given x and y are relative to the window's text area, so the window's position and text
  // offset are added to reach screen coordinates.
  const platform::Vector2 at(float(w.home_rect.X + w.text_offset.X + x), float(w.home_rect.Y + w.text_offset.Y + y));
  Globals::sprite_batch->Draw(sheet.get(), at, kStandingFrame, platform::Color::White(), 0, platform::Vector2(), 1.0f,
                              platform::SpriteEffects_None, w.layer_depth(Window::kCharacterLayer));
}

// The parts of the party's members, in party order, with their place.
template <class Visit>
void ForMembersParts(const SingleBattleConfiguration& config, Visit visit) {
  // The position counts party places, not drawn parts. It goes up even when a member has no saved
  // part, which leaves a gap in that column instead of moving the later members to the left.
  // Visiting stops after four places.
  int32_t position = 0;
  for (Game_Actor* member : Members()) {
    if (position >= 4) break;
    // Parts are stored by hero id and not by party order: a member with id 3 reads actors[2],
    // wherever he stands in the party. An id outside the array, or an empty part, skips the visit.
    const int32_t a = member->get_id() - 1;
    if (a >= 0 && a < int32_t(config.actors.size()) && config.actors[size_t(a)])
      visit(*config.actors[size_t(a)], position);
    ++position;
  }
}

}  // namespace scene_advanced_battle_config

// --- Top-level entries ---

// Both pages point into the classes' slots and rules: they are built by their populate callback, so
// that a loaded configuration rebuilds them.
void Scene_AdvancedBattle::MainSkillConfig() {
  ThreeNode& page =
      addNodeToCurrent(Vocab::battle_powers_title, drawer(&Scene_NewInterface::h_drawNodeNameWithArrow));
  skill_page_node_ = &page;
  // The list of members is read again at every run of the callback, so a rebuild after a load
  // follows the party and the classes as they are then.
  page.populate_callback = [this](ThreeNode&) {
    for (Game_Actor* member : scene_advanced_battle_config::Members())
      addNodeToCurrent(std::make_unique<Node_ActorPowers>(member, false));
  };
}

void Scene_AdvancedBattle::MainAutoConfig() {
  ThreeNode& page = addNodeToCurrent(std::make_unique<Node_Menu_MainMenu>(Vocab::auto_config_title, -1));
  auto_page_node_ = &page;
  // Like the skill page, this one gets its children from a callback, which lets loadConfig refresh
  // it through auto_page_node_ without building the whole menu again.
  page.populate_callback = [this](ThreeNode&) {
    for (Game_Actor* member : scene_advanced_battle_config::Members())
      addNodeToCurrent(std::make_unique<Node_AutoActionList>(member, member->get_name()));
  };
}

void Scene_AdvancedBattle::MainBattlebackConfig() {
  ThreeNode& page =
      addNodeToCurrent(Vocab::battleback_config_title, drawer(&Scene_NewInterface::h_drawNodeNameWithArrow));
  // The page is remembered because setBackGround rebuilds it after a new choice.
  battleback_page_node = &page;
  page.populate_callback = [this](ThreeNode& n) { on_populate_battleback(n); };
}

void Scene_AdvancedBattle::MainConfigManage() {
  ThreeNode& page = addNodeToCurrent(scene_advanced_battle_config::ConfigText(0),
                                     drawer(&Scene_NewInterface::h_drawNodeNameWithArrow));
  config_page_node = &page;
  page.populate_callback = [this](ThreeNode& n) { on_populate_configManage(n); };
}

// --- Battle background ---

void Scene_AdvancedBattle::on_populate_battleback(ThreeNode& node) {
  using namespace scene_advanced_battle_config;
  // Storing the node here as well keeps the pointer on the node that was populated last, which is
  // the one repopulate has to work on.
  battleback_page_node = &node;
  bool from_battlers = false;
  // The sheet is held by the scene and shared with the picture rows below, so the texture stays
  // alive as long as one of them refers to it.
  battleback_sheet = RPG::Cache::Character(kBattlebackSheet, from_battlers);
  const int32_t chosen = ChosenBattleback();
  const DrawHandler centred = drawer(&Scene_NewInterface::h_drawNodeNameCentered);
  for (const OnlineBattleBack& back : OnlineBattleBack::get_unlockedBattleBacks()) {
    // This call makes the new row current, so the picture, description and button that follow
    // become its children. The setCurrentNodeToParent at the end of the loop must stay paired with
    // it, or the next background would be nested inside this one.
    ThreeNode& row = addNodeToCurrentAndBegin(back, centred);
    row.SetText(back.id == chosen ? kChosenPrefix + back.name + kChosenSuffix : back.name);
    // The preview is cut from a grid of 64-pixel cells: cell_x 2 and cell_y 1 give the rectangle
    // at 128, 64 with a size of 64 by 64.
    const platform::Rectangle cell(kPreviewCell * back.cell_x, kPreviewCell * back.cell_y, kPreviewCell, kPreviewCell);
    addNodeToCurrent(std::make_pair(battleback_sheet, cell),
                     [this](ThreeNode& n, std::optional<platform::Point> p) { return h_drawPicture(n, p); })
        .selectable = false;
    addNodeToCurrent(back.description, drawer(&Scene_NewInterface::h_drawMultilineText)).selectable = false;
    // The button is disabled on the background already in use. Its handler finds the background
    // through the parent row, so it has to remain a direct child of that row.
    addNodeToCurrent(Vocab::battleback_use_label, centred, [this](ThreeNode& n, int32_t i) { setBackGround(n, i); })
        .enabled = back.id != chosen;
    setCurrentNodeToParent();
  }
}

// The background comes from the value stored in the parent row. A node without a parent, or with a
// parent holding another type of value, changes nothing.
void Scene_AdvancedBattle::setBackGround(ThreeNode& node, int32_t) {
  const auto* back = node.parent ? node.parent->value_as<OnlineBattleBack>() : nullptr;
  if (!back || !Globals::game_variables) return;
  Globals::game_variables->set_Item(kBattlebackVariable, back->id);
  // The marks around the chosen name and the disabled button are worked out during populating, so
  // the variable must be set before the page is rebuilt.
  repopulate(battleback_page_node);
}

// Serves both layout and drawing: without a point it returns the height the row needs, with a
// point it draws and returns the y just below the row. Both answers must come from the same
// height, or the rows after it would overlap or drift apart.
int32_t Scene_AdvancedBattle::h_drawPicture(ThreeNode& node, std::optional<platform::Point> at) {
  using Picture = std::pair<std::shared_ptr<platform::Texture2D>, platform::Rectangle>;
  constexpr int32_t kEmptyHeight = 6, kMinWidth = 16, kMargin = 6;
  const auto* picture = node.value_as<Picture>();
  const platform::Texture2D* texture = picture ? picture->first.get() : nullptr;
  // A missing, unusable or very narrow texture, or an empty source rectangle, becomes a gap of 6
  // pixels. This also keeps a width of zero out of the division below.
  if (!texture || !MySpriteBatch::checkTexture(texture) || texture->Width() < kMinWidth || picture->second.Width < 1)
    return at ? at->Y + kEmptyHeight : kEmptyHeight;
  const platform::Rectangle& rect = picture->second;
  // Pictures wider than the panel are shrunk to fit and smaller ones keep their size. An unscaled
  // 64-pixel cell takes 64 + 2 * 6 = 76 pixels of height.
  const float scale = std::min(1.0f, float(kPanelWidth) / float(rect.Width));
  const int32_t height = int32_t(scale * float(rect.Height)) + 2 * kMargin;
  if (!at) return height;
  // Only the drawing depends on an open batch. The height is returned either way, so the layout
  // stays the same.
  if (Globals::sprite_batch && Globals::sprite_batch->drawing()) {
    Window_Smart& w = *smart_window;
    // Half of the width left over goes on the left, which centres the scaled picture in the panel.
    const float x = float(at->X) + (float(kPanelWidth) - scale * float(rect.Width)) / 2;
    const platform::Vector2 pos(float(w.home_rect.X + w.text_offset.X) + x,
                                float(w.home_rect.Y + w.text_offset.Y + at->Y + kMargin));
    Globals::sprite_batch->Draw(texture, pos, rect, platform::Color::White(), 0, platform::Vector2(), scale,
                                platform::SpriteEffects_None, w.layer_depth(Window::kCharacterLayer));
  }
  return at->Y + height;
}

// --- Saved configurations ---

int32_t Scene_AdvancedBattle::SlotOf(const ThreeNode& action) {
  return action.parent ? action.parent->index_on_parent() : -1;
}

void Scene_AdvancedBattle::on_populate_configManage(ThreeNode& node) {
  using namespace scene_advanced_battle_config;
  config_page_node = &node;
  const DrawHandler centred = drawer(&Scene_NewInterface::h_drawNodeNameCentered);
  // Wraps a member function into a handler bound to this scene, so the action of a row can be
  // picked as a plain member pointer, as the publish row does.
  const auto action = [this](void (Scene_AdvancedBattle::*handler)(ThreeNode&, int32_t)) {
    return ActionHandler([this, handler](ThreeNode& n, int32_t i) { (this->*handler)(n, i); });
  };
  // The loop runs over the fixed number of slots and not over the stored vector, so slots that
  // were never saved still get a row to save into.
  for (int32_t slot = 0; slot < kConfigurationSlots; ++slot) {
    const SingleBattleConfiguration* config = ConfigAt(slot);
    const bool used = config != nullptr;
    // The row carries its slot number instead of a pointer to the configuration. The drawers look
    // the slot up at each draw, so they don't hold on to a configuration that was replaced or
    // deleted.
    ThreeNode& row = addNodeToCurrentAndBegin(
        ConfigSlotRef{slot},
        [this](ThreeNode& n, std::optional<platform::Point> p) { return h_drawNodeName48height(n, p); });
    if (config) row.SetText(config->name);
    addNodeToCurrent(ConfigSlotRef{slot}, [this](ThreeNode& n, std::optional<platform::Point> p) {
      return h_drawAutoConfigDetails(n, p);
    }).selectable = false;
    // Saving is the one action left enabled on an empty slot, where it shows entry 1. A used slot
    // shows entry 2, because saving there overwrites. The other actions need an existing
    // configuration and are enabled by used.
    addNodeToCurrent(ConfigText(used ? 2 : 1), centred, action(&Scene_AdvancedBattle::saveAutoConfig));
    addNodeToCurrent(ConfigText(3), centred, action(&Scene_AdvancedBattle::loadConfig)).enabled = used;
    addNodeToCurrent(ConfigText(4), centred, action(&Scene_AdvancedBattle::renameConfig)).enabled = used;
    const bool published = used && config->is_public;
    // One row serves both directions of publishing. An empty slot shows entry 5, a published one
    // entry 6 with the withdrawing handler, and an unpublished one entry 7 with the publishing
    // handler.
    addNodeToCurrent(ConfigText(!used ? 5 : published ? 6 : 7), centred,
                     action(published ? &Scene_AdvancedBattle::disableOverrideDifArena
                                      : &Scene_AdvancedBattle::overrideDifArena))
        .enabled = used;
    addNodeToCurrent(ConfigText(8), centred, action(&Scene_AdvancedBattle::removeAutoConfig)).enabled = used;
    addNodeToCurrent(ConfigText(17), centred, action(&Scene_AdvancedBattle::testBattleConfig)).enabled = used;
    setCurrentNodeToParent();
  }
}

// Builds a new configuration from the party's present state and then swaps it into the slot. The
// name and the published flag are taken over from the old one, so overwriting doesn't rename or
// withdraw it.
void Scene_AdvancedBattle::saveAutoConfig(ThreeNode& node, int32_t) {
  using namespace scene_advanced_battle_config;
  auto* slots = Slots();
  const int32_t slot = SlotOf(node);
  if (!slots || slot < 0 || slot >= kConfigurationSlots || !Globals::game_party) return;
  // The vector grows just far enough: with two entries, saving into slot 4 makes it five long, and
  // slots 2 and 3 stay null, which the page shows as empty.
  if (size_t(slot) >= slots->size()) slots->resize(size_t(slot) + 1);
  // This pointer is valid until the new configuration is moved into the slot below, so everything
  // needed from the old one is read before that.
  const SingleBattleConfiguration* old = (*slots)[size_t(slot)].get();
  auto config = std::make_unique<SingleBattleConfiguration>();
  // A default name is the vocabulary word followed by the zero-based slot number, so the first
  // slot ends in 0. It is used for a new slot and for an old configuration with an empty name.
  config->name = old && !old->name.empty() ? old->name : Vocab::battle_config_word + std::to_string(slot);
  config->battleback_id = ChosenBattleback();
  config->is_public = old && old->is_public;
  const auto& perks = Globals::game_party->get_perks().equipped_perks;
  // The equipped perk ids are copied in slot order, with empty slots included, so that loading can
  // put each id back into the place it came from.
  config->perks.assign(perks.begin(), perks.end());
  // The loop covers the heroes by index and not just the present party, so members who are out of
  // the party are saved too.
  for (int32_t a = 0; a < int32_t(config->actors.size()); ++a) {
    // A game with fewer heroes keeps an empty part for each one it lacks.
    if (const Game_Actor* hero = BattleConfigSlots::HeroOf(a))
      config->actors[size_t(a)] = BattleConfigSlots::Capture(*hero);
  }
  (*slots)[size_t(slot)] = std::move(config);
  repopulate(config_page_node);
}

// Puts a saved configuration onto the party: background, perks, then class and class set-up of
// each hero. All the refusals come before the first change to the party, so a rejected load leaves
// it as it was.
void Scene_AdvancedBattle::loadConfig(ThreeNode& node, int32_t) {
  using namespace scene_advanced_battle_config;
  SingleBattleConfiguration* config = ConfigAt(SlotOf(node));
  if (!config || !Globals::game_party) return;
  // What the database does not know is not put onto the party.
  config->drop_unknown_ids();
  // This test follows the removal of unknown ids, so it judges the configuration as it would be
  // applied. A refusal shows entry 19 and ends the load.
  if (!BattleConfigSlots::ClassesUnlocked(*config)) {
    Messages_Manager::ShowMessage(ConfigText(19), 1, Messages_Manager::kAutoClose);
    return;
  }
  if (Globals::game_variables) Globals::game_variables->set_Item(kBattlebackVariable, config->battleback_id);
  Game_Perks& perks = Globals::game_party->get_perks();
  // The loop stops at the shorter of the saved list and the number of perk slots. Negative ids are
  // raised to 0, which the perk page treats as an empty slot. A list shorter than the slot count
  // leaves the remaining slots untouched.
  for (size_t p = 0; p < config->perks.size() && p < size_t(Game_Perks::slot_count); ++p)
    perks.equipPerk(std::max(0, config->perks[p]), int32_t(p));
  for (int32_t a = 0; a < int32_t(config->actors.size()); ++a) {
    Game_Actor* hero = BattleConfigSlots::HeroOf(a);
    const ActorBattleConfig* part = config->actors[size_t(a)].get();
    // A hero the game lacks, or one without a saved part, keeps his present class and set-up.
    if (!hero || !part) continue;
    // The class must be switched first: get_game_class is read afterwards, so that Apply writes
    // the skills and rules into the class the configuration names and not into the one the hero
    // had before.
    hero->set_class_id(part->class_id);
    if (Game_Class* cls = hero->get_game_class()) BattleConfigSlots::Apply(*cls, *part);
  }
  Messages_Manager::ShowMessage(ConfigText(15), 0, Messages_Manager::kWaitForPlayer);
  PlaySE(kLoadedSound, kLoadedVolume, kLoadedPitch);
  // These three pages show what was just replaced, so they are rebuilt after all the heroes are
  // done.
  repopulate(perks_page_node);
  repopulate(skill_page_node_);
  repopulate(auto_page_node_);
}

void Scene_AdvancedBattle::renameConfig(ThreeNode& node, int32_t) {
  using namespace scene_advanced_battle_config;
  // The slot number is taken now and captured by value, because the answer comes later, when the
  // row that started the entry may have been rebuilt.
  const int32_t slot = SlotOf(node);
  if (!ConfigAt(slot)) return;
  Log("Renaming arena configuration " + std::to_string(slot));
  Window_TextInput* window = PrepareTextInputWindow();
  window->active = true;
  window->setup(ConfigText(9), kRenameWidth);
  // The weak pointer doesn't keep the scene alive. It expires together with alive_, which tells
  // the callback that this can no longer be used.
  std::weak_ptr<int32_t> alive = alive_;
  window->add_onAccept([this, alive, slot](const std::optional<std::string>& text) {
    // The entry answers on the game thread; the scene may have gone meanwhile.
    if (alive.expired()) return;
    applyRename(slot, text);
  });
}

// Returns false for a missing or empty text and leaves the input window active, so the player can
// go on typing. With a text it closes the window, stores the name and returns true.
bool Scene_AdvancedBattle::applyRename(int32_t slot, const std::optional<std::string>& text) {
  using namespace scene_advanced_battle_config;
  if (!text || text->empty()) {
    Messages_Manager::ShowMessage(ConfigText(10), 0, Messages_Manager::kWaitForPlayer);
    return false;
  }
  if (Window_TextInput* window = get_text_input_window()) window->active = false;
  // The configuration is looked up again by slot, since it may have been replaced or removed while
  // the text was being entered. If it is gone, the name is dropped without a message.
  if (SingleBattleConfiguration* config = ConfigAt(slot)) config->name = *text;
  repopulate(config_page_node);
  return true;
}

// Publishes one configuration and withdraws the rest, so at most one is public afterwards.
void Scene_AdvancedBattle::overrideDifArena(ThreeNode& node, int32_t) {
  using namespace scene_advanced_battle_config;
  SingleBattleConfiguration* chosen = ConfigAt(SlotOf(node));
  auto* slots = Slots();
  if (!chosen || !slots) return;
  // The flags are cleared on every filled slot, the chosen one included, which is why the chosen
  // flag is set after the loop and not before it.
  for (auto& config : *slots) {
    if (config) config->is_public = false;
  }
  chosen->is_public = true;
  PlaySE(kConfirmSound, kConfirmVolume, kConfirmPitch);
  repopulate(config_page_node);
}

void Scene_AdvancedBattle::disableOverrideDifArena(ThreeNode& node, int32_t) {
  using namespace scene_advanced_battle_config;
  SingleBattleConfiguration* config = ConfigAt(SlotOf(node));
  if (!config) return;
  // Withdrawing touches this configuration alone and publishes no other, so afterwards there may
  // be no public one at all.
  config->is_public = false;
  PlaySE(kConfirmSound, kConfirmVolume, kConfirmPitch);
  repopulate(config_page_node);
}

void Scene_AdvancedBattle::removeAutoConfig(ThreeNode& node, int32_t) {
  using namespace scene_advanced_battle_config;
  // The slot waits in a member until the player has answered, and gestisciDelete reads it from
  // there.
  pending_delete_slot = SlotOf(node);
  std::weak_ptr<int32_t> alive = alive_;
  // The order of the two answers matters: entry 13 is choice 0, which gestisciDelete takes as the
  // consent to delete.
  Messages_Manager::EnqueueMessage({ConfigText(12)}, 0, Messages_Manager::kWaitForPlayer,
                                   std::vector<std::string>{ConfigText(13), ConfigText(14)},
                                   [this, alive](int32_t choice) {
                                     if (!alive.expired()) gestisciDelete(choice);
                                   },
                                   Messages_Manager::kBubble);
}

void Scene_AdvancedBattle::gestisciDelete(int32_t choice) {
  using namespace scene_advanced_battle_config;
  auto* slots = Slots();
  // Any answer other than 0 keeps the configuration. The slot is emptied and not erased from the
  // vector, because erasing would move the later ones down: after deleting slot 2, slot 3 is still
  // slot 3.
  if (choice == 0 && slots && pending_delete_slot >= 0 && size_t(pending_delete_slot) < slots->size()) {
    (*slots)[size_t(pending_delete_slot)].reset();
    repopulate(config_page_node);
  }
  // The waiting slot is cleared after a refusal too, so a later call cannot act on an old number.
  pending_delete_slot = -1;
}

void Scene_AdvancedBattle::testBattleConfig(ThreeNode& node, int32_t) {
  using namespace scene_advanced_battle_config;
  const int32_t slot = SlotOf(node);
  if (!ConfigAt(slot)) return;
  Messages_Manager::ShowMessage(ConfigText(18), 0, Messages_Manager::kWaitForPlayer);
  std::weak_ptr<int32_t> alive = alive_;
  // As with deleting, entry 13 is choice 0 and starts the battle. The slot is captured by value,
  // because node may no longer exist when the answer arrives.
  Messages_Manager::AddMessageChoices({ConfigText(13), ConfigText(14)}, [this, alive, slot](int32_t choice) {
    if (!alive.expired()) startTestBattle(slot, choice);
  });
}

// Starts the battle through the map's interpreter with the same command an event would use. It
// needs choice 0, a map with an interpreter, and the online troop in the database; without them
// the scene stays open.
void Scene_AdvancedBattle::startTestBattle(int32_t slot, int32_t choice) {
  if (choice != 0 || !Globals::game_map || !Globals::game_map->interpreter) return;
  const auto& troops = Globals::data_troops;
  // Troop ids start at 1, so the troop sits at its id minus one and the list must be at least as
  // long as the id. The entry itself can still be null.
  if (troops.size() < size_t(Game_Troop::kOnlineTroop) || !troops[size_t(Game_Troop::kOnlineTroop - 1)]) {
    // A database without the online troop cannot hold the battle.
    scene_advanced_battle_config::Log("No online troop for the test battle");
    return;
  }
  // The online flag and the challenger key are set before the command is called, so they are in
  // place while it runs. They aren't set earlier, because the return above would leave them behind
  // without a battle.
  Game_Troop::online_challenge = true;
  // The key is the configuration prefix followed by the slot number, so slot 2 gives the prefix
  // and then 2. The same key is handed to the command among its parameters.
  SocialUtilities::challenger_name = Game_Troop::kConfigurationKeyPrefix + std::to_string(slot);
  const InterpreterCommands::Params params = {int32_t{0}, SocialUtilities::challenger_name, false, true};
  InterpreterCommands::command_301(*Globals::game_map->interpreter, params);
  // The cursor is put on the root before Esci is called, so the scene is left from the top of the
  // tree and not from inside the slot's actions.
  current = root.get();
  Esci();
}

// --- Drawers ---

int32_t Scene_AdvancedBattle::h_drawNodeName48height(ThreeNode& node, std::optional<platform::Point> at) {
  using namespace scene_advanced_battle_config;
  // Without a point this is a measuring call. The height is the same for empty and filled slots,
  // so saving or deleting doesn't move the rows below.
  if (!at) return kSlotRowHeight;
  Window_Smart& w = *smart_window;
  const int32_t x = at->X, y = at->Y;
  const auto* ref = node.value_as<ConfigSlotRef>();
  const SingleBattleConfiguration* config = ref ? ConfigAt(ref->slot) : nullptr;
  w.font_color = Window::get_normalFontColor();
  if (!config) {
    w.draw_text_now(x, y + 18, kTextBox, 32, ConfigText(16), 1);
    return y + kSlotRowHeight;
  }
  if (config->is_public) {
    // Two copies of the icon frame the name of the published configuration, one at each end of the
    // line.
    w.draw_rank_device_Icon(kPublishedIcon, x - 2, y, true);
    w.draw_rank_device_Icon(kPublishedIcon, x + 179, y, true);
  }
  w.draw_text_now(x, y, 201, kLineHeight, config->name, 1);
  ForMembersParts(*config, [&](const ActorBattleConfig& part, int32_t position) {
    // Columns are centred 50 pixels apart, starting at 25, and half the 32-pixel figure is taken
    // off: position 0 is drawn at x + 9 and position 2 at x + 109. The feet rest on y + 60.
    DrawPart(w, part, x + 25 + 50 * position - 16, y + 60 - 32);
  });
  return y + kSlotRowHeight;
}

int32_t Scene_AdvancedBattle::h_drawAutoConfigDetails(ThreeNode& node, std::optional<platform::Point> at) {
  using namespace scene_advanced_battle_config;
  if (!at) return kDetailsHeight;
  Window_Smart& w = *smart_window;
  // The content starts 6 pixels above the row. The returned value is still counted from at->Y, so
  // this shift doesn't change the layout.
  const int32_t x = at->X, y = at->Y - 6;
  const auto* ref = node.value_as<ConfigSlotRef>();
  const SingleBattleConfiguration* config = ref ? ConfigAt(ref->slot) : nullptr;
  w.font_color = Window::get_normalFontColor();
  if (!config) {
    w.draw_text_now(x, at->Y + 6, kTextBox, kLineHeight, ConfigText(16), 1);
    return at->Y + kDetailsHeight;
  }
  // Figures stand 56 pixels apart, the same pitch as the skill columns drawn below them, so each
  // figure stays above its own skills.
  ForMembersParts(*config, [&](const ActorBattleConfig& part, int32_t position) {
    DrawPart(w, part, x + 16 + 56 * position - 16, y + 36 - 32);
  });
  const int32_t h = DrawActorConfigColumns(platform::Point(x, y + 40), *config);
  // The background's data is kept between draws and built again only when another id is shown,
  // which spares a new lookup object on every frame.
  if (!shown_battleback || shown_battleback->id != config->battleback_id)
    shown_battleback = OnlineBattleBack(config->battleback_id);
  w.draw_text_now(x, y + h + 40, kTextBox, kLineHeight, shown_battleback->name, 1);
  // The column comes from the perk slot j, so an empty slot or an unknown perk leaves a gap of 24
  // pixels and the other icons keep their places.
  for (size_t j = 0; j < config->perks.size(); ++j) {
    const RPG::Perk* perk = config->perks[j] > 0 ? Game_Perks::find_perk(config->perks[j]) : nullptr;
    if (perk) w.draw_rank_device_Icon(perk->icon_index, x + 24 * int32_t(j), y + h + 68, node.enabled);
  }
  return at->Y + kDetailsHeight;
}

// Draws up to twelve skill icons for each member, two to a row, in three groups of four: active,
// passive and item skills. It returns a fixed height, so the lines below stay in place however
// many skills are set.
int32_t Scene_AdvancedBattle::DrawActorConfigColumns(platform::Point at, const SingleBattleConfiguration& config) {
  constexpr int32_t kColumnPitch = 56, kIconPitch = 24, kRowPitch = 20, kGroupGap = 8, kPairShift = 12;
  // Six rows of 20 pixels and three gaps of 8 make 144 pixels, the last gap being the space under
  // the final group.
  constexpr int32_t kColumnsHeight = 6 * kRowPitch + 3 * kGroupGap;
  Window_Smart& w = *smart_window;
  // Maps a running number from 0 to 11 to a skill: i / 4 picks the list and i % 4 the place in it,
  // so 6 is the third passive skill. Null stands for a short list, an empty place or an id the
  // database lacks. Ids start at 1 and the array at 0.
  const auto skill_at = [](const ActorBattleConfig& part, int32_t i) -> const RPG::Skill* {
    const std::vector<int32_t>* lists[] = {&part.active_skills, &part.passive_skills, &part.item_skills};
    const std::vector<int32_t>& list = *lists[i / 4];
    const int32_t slot = i % 4;
    if (slot >= int32_t(list.size())) return nullptr;
    const int32_t id = list[size_t(slot)];
    if (id < 1 || size_t(id) > Globals::data_skills.size()) return nullptr;
    return Globals::data_skills[size_t(id - 1)].get();
  };
  scene_advanced_battle_config::ForMembersParts(config, [&](const ActorBattleConfig& part, int32_t position) {
    const int32_t column_x = at.X - 8 + kColumnPitch * position;
    for (int32_t i = 0; i < 12; ++i) {
      const RPG::Skill* skill = skill_at(part, i);
      if (!skill) continue;
      int32_t x = column_x + kIconPitch * (i % 2);
      // A left icon without a neighbour moves 12 pixels to the right, half the icon pitch, and so
      // sits in the middle of its row. The look at i + 1 stays within the same group, because i is
      // even here. A right icon without a left one is not moved.
      if (i % 2 == 0 && !skill_at(part, i + 1)) x += kPairShift;
      // The row is i / 2 and each group already passed adds 8 pixels: number 6 lands at 3 * 20 + 8
      // = 68 and number 11 at 5 * 20 + 16 = 116.
      w.draw_icon(skill->icon_index, x, at.Y + kRowPitch * (i / 2) + kGroupGap * (i / 4), true);
    }
  });
  return kColumnsHeight;
}
