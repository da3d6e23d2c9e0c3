#include "menus/node_menu_social.h"

#include "data/account_preferences.h"
#include "data/preferences.h"
#include "menus/node_menu.h"
#include "online/game_change_log.h"
#include "online/social_utilities.h"
#include "ui/window_detailed_social.h"
#include "util/ext_generic.h"

// ---- frame ----

namespace node_menu_social {

std::string Word(const std::vector<std::string>& list, size_t index) {
  return index < list.size() ? list[index] : std::string();
}

}  // namespace node_menu_social

std::unique_ptr<Window_DetailedSocial> Node_Menu_Social::detail_window;

Node_Menu_Social::Node_Menu_Social() : Node_Menu_MainMenu(Vocab::social_title, kIcon) {
  // The root rows are made with the page; the sub-pages fill themselves whenever they are populated.
  on_populate_social(*this);
}

ThreeNode& Node_Menu_Social::addNodeToCurrent(std::unique_ptr<ThreeNode> node) {
  ThreeNode& added = current->add_child(std::move(node));
  last_added = &added;
  return added;
}

ThreeNode& Node_Menu_Social::addNodeToCurrentAndBegin(std::unique_ptr<ThreeNode> node) {
  ThreeNode& added = addNodeToCurrent(std::move(node));
  setLastChidToCurrent();
  return added;
}

void Node_Menu_Social::setLastChidToCurrent() {
  if (current && current->has_children()) current = current->children.back().get();
}

void Node_Menu_Social::setCurrentNodeToParent() {
  if (current && current->parent) current = current->parent;
}

ThreeNode& Node_Menu_Social::addEntry(const std::string& label, NodeActionHandler handler, bool on) {
  auto entry = handler ? std::make_unique<Node_Menu>(label, std::move(handler)) : std::make_unique<Node_Menu>(label);
  entry->enabled = entry->selectable = on;
  return addNodeToCurrent(std::move(entry));
}

void Node_Menu_Social::on_populate_social(ThreeNode& page) {
  using node_menu_social::Word;
  last_added = nullptr;
  current = &page;
  const bool online = SocialUtilities::connesso;
  const bool registered = SocialUtilities::get_is_registered();
  const std::string public_name = RPG::Preferences::get_displayname();
  const std::string header =
      public_name.empty() ? Ext_Generic::Format(Vocab::social_root_account_format,
                                                {std::to_string(RPG::Preferences::get_account_number())})
                          : public_name;
  addEntry(header, nullptr).selectable = false;
  last_added->enabled = true;
  addEntry(Vocab::social_root_profile, [this](ThreeNode& node, int32_t) { startDetailWindow(node); },
           online && registered);
  const auto sub_page = [this](const std::string& label, void (Node_Menu_Social::*fill)(ThreeNode&)) {
    ThreeNode& entry = addEntry(label, nullptr);
    entry.populate_callback = [this, fill](ThreeNode& node) { (this->*fill)(node); };
    return &entry;
  };
  sub_page(Word(Vocab::social_root_pages, 0), &Node_Menu_Social::on_populate_game_slots);
  sub_page(Word(Vocab::social_root_pages, 1), &Node_Menu_Social::on_populate_friendlist);
  sub_page(Word(Vocab::social_root_pages, 2), &Node_Menu_Social::on_populate_feedbacks);
  changelog_node = sub_page(Word(Vocab::social_root_pages, 3), &Node_Menu_Social::on_populate_ChangeLog);
  current = &page;
}
