// The node-tree scene: construction, builders, rebuilds with their context stack, selection and
// the moves. The frame step is in scene_new_interface_update.cpp, drawing in _draw.cpp.
#include "menus/scene_new_interface.h"

#include <algorithm>

#include "app/game1.h"
#include "app/globals.h"
#include "data/sound_manager.h"
#include "menus/window_smart.h"
#include "ui/window_message.h"
#include "ui/window_text_input.h"

namespace scene_new_interface {

RPG::SoundManager* Sound() { return RPG::SoundManager::get_instance(); }

bool OnGameThread() {
  return Game1::game_thread_id == std::thread::id() || std::this_thread::get_id() == Game1::game_thread_id;
}

}  // namespace scene_new_interface

bool Scene_NewInterface::navigation_locked = false;
bool Scene_NewInterface::reorder_mode = false;
ThreeNode* Scene_NewInterface::reorder_row_ = nullptr;
const platform::Color Scene_NewInterface::arrow_grey(128, 128, 128, 128);
std::unique_ptr<Window_TextInput> Scene_NewInterface::text_input_window;

Scene_NewInterface::Scene_NewInterface() : self_(std::make_shared<Scene_NewInterface*>(this)) {
  PrepareTextInputWindow();
  message_window = std::make_unique<Window_Message>(false);
  std::erase(windows, message_window.get());
  message_window->visible = false;
  smart_window = std::make_unique<Window_Smart>(ThreeNode::kDefaultWidth);
  std::erase(windows, static_cast<Window*>(smart_window.get()));
}

Scene_NewInterface::~Scene_NewInterface() {
  *self_ = nullptr;
  // Nodes may hold widgets that reach the scene while they go: drop the tree first.
  current = last_added = nullptr;
  root.reset();
}

void Scene_NewInterface::build() {
  PopulateThreeStructure();
  root->populate(*this);
  // A tree without a page keeps the root as its current node; the update then leaves the scene.
  current = root->has_children() ? &root->get_child(0) : root.get();
  StartTransitionIn();
  columns_x = -Globals::screen_width;
}

void Scene_NewInterface::PopulateThreeStructure() {
  root = std::make_unique<ThreeNode>(std::string(kRootText), drawer(&Scene_NewInterface::h_drawNodeName));
  current = root.get();
  last_added = nullptr;
}

Window_TextInput* Scene_NewInterface::PrepareTextInputWindow() {
  if (!text_input_window) {
    const bool detached = Window::create_detached;
    Window::create_detached = true;
    text_input_window = std::make_unique<Window_TextInput>(kTextInputRect);
    Window::create_detached = detached;
  }
  text_input_window->visible = false;
  return text_input_window.get();
}

void Scene_NewInterface::ReleaseShared() {
  text_input_window.reset();
  navigation_locked = false;
  end_reorder();
}

void Scene_NewInterface::begin_reorder(ThreeNode& row, NodeMoveHandler up, NodeMoveHandler down) {
  end_reorder();
  reorder_mode = true;
  reorder_row_ = &row;
  row.on_up_handler = std::move(up);
  row.on_down_handler = std::move(down);
}

void Scene_NewInterface::end_reorder() {
  if (reorder_row_) {
    reorder_row_->on_up_handler = nullptr;
    reorder_row_->on_down_handler = nullptr;
  }
  reorder_row_ = nullptr;
  reorder_mode = false;
}

void Scene_NewInterface::terminate() {
  // A scene that ends takes its reorder mode with it: the next scene's back must work.
  end_reorder();
  saved_roots.clear();
  saved_last_added.clear();
  Scene_Base::terminate();
}

void Scene_NewInterface::returnScene() {
  if (!Globals::scene_stack.empty()) Globals::scene_stack_pop_last();
}

void Scene_NewInterface::Esci() {
  if (transition_out) return;
  alpha_from = 255;
  alpha_to = 0;
  transition_step = kSlowTransitionStep;
  StartTransitionOut();
  scroll_speed = kLeaveScrollSpeed;
  transition_end_action = [this] { returnScene(); };
}

// --- Builders ---

ThreeNode& Scene_NewInterface::addNodeToCurrent(std::any value, DrawHandler draw, ActionHandler action) {
  return addNodeToCurrent(std::make_unique<ThreeNode>(std::move(value), std::move(draw), std::move(action)));
}

ThreeNode& Scene_NewInterface::addNodeToCurrent(std::unique_ptr<ThreeNode> node) {
  last_added = &current->add_child(std::move(node));
  return *last_added;
}

ThreeNode& Scene_NewInterface::addNodeToCurrentAndBegin(std::any value, DrawHandler draw, ActionHandler action) {
  current = &addNodeToCurrent(std::move(value), std::move(draw), std::move(action));
  return *current;
}

ThreeNode& Scene_NewInterface::addNodeToCurrentAndBegin(std::unique_ptr<ThreeNode> node) {
  current = &addNodeToCurrent(std::move(node));
  return *current;
}

void Scene_NewInterface::setCurrentNodeToParent() {
  if (current && current->parent) current = current->parent;
}

void Scene_NewInterface::setLastChidToCurrent() {
  if (current && current->has_children()) current = current->children.back().get();
}

// --- Rebuilds ---

void Scene_NewInterface::repopulate(ThreeNode* node, std::function<void()> then) {
  if (!node) return;
  if (!scene_new_interface::OnGameThread()) {
    // The lists are the game thread's: hand the request over, unless the scene is gone by then.
    std::weak_ptr<Scene_NewInterface*> self = self_;
    Globals::RunOnNextUpdate([self, node, then = std::move(then)]() mutable {
      if (const auto alive = self.lock(); alive && *alive) (*alive)->repopulate(node, std::move(then));
    });
    return;
  }
  const bool waiting = std::any_of(pending_repopulations.begin(), pending_repopulations.end(),
                                   [node](const auto& entry) { return entry.first == node; });
  if (!waiting) pending_repopulations.emplace_back(node, std::move(then));
}

bool Scene_NewInterface::in_tree(const ThreeNode* node) const {
  // Searched from the root down: a node dropped by a rebuild must not be touched at all.
  std::vector<const ThreeNode*> open;
  if (root) open.push_back(root.get());
  while (!open.empty()) {
    const ThreeNode* n = open.back();
    open.pop_back();
    if (n == node) return true;
    for (const auto& c : n->children) open.push_back(c.get());
  }
  return false;
}

void Scene_NewInterface::run_pending_repopulations() {
  while (!pending_repopulations.empty()) {
    auto [node, then] = std::move(pending_repopulations.front());
    pending_repopulations.erase(pending_repopulations.begin());
    // A node rebuilt away by an earlier request of the same batch is gone; skip it.
    if (!in_tree(node)) continue;
    node->populate(*this);
    if (then) then();
  }
}

void Scene_NewInterface::set_context(ThreeNode& node) {
  std::lock_guard lock(tree_lock);
  tree_ready = false;
  std::vector<int32_t> path;
  for (ThreeNode* n = current; n; n = n->parent) path.push_back(n->get_sub_menu_index());
  saved_roots.push_back(root.get());
  saved_paths.push_back(std::move(path));
  saved_last_added.push_back(last_added);
  current = &node;
  node.clear();
  // The rows of the last frame may be among the children just dropped.
  drawn_rows.clear();
  touch_rows_.clear();
}

void Scene_NewInterface::restore_context() {
  if (saved_roots.empty()) {
    tree_ready = true;
    return;
  }
  last_added = saved_last_added.back();
  saved_last_added.pop_back();
  current = saved_roots.back();
  saved_roots.pop_back();
  std::vector<int32_t> path = std::move(saved_paths.back());
  saved_paths.pop_back();
  if (current) {
    // The root's index is last: walk the path back down from the root as far as it still goes.
    while (!path.empty()) {
      const int32_t index = path.back();
      path.pop_back();
      if (index == -1 || !current->has_children()) break;
      current->set_sub_menu_index(std::min(index, current->child_count() - 1));
      if (path.empty()) break;
      ThreeNode* next = current->sub_menu_selected_node();
      if (!next) break;
      current = next;
    }
    if (current->parent) set_index(current->index_on_parent());
  }
  tree_ready = true;
}

// --- Selection and moves ---

int32_t Scene_NewInterface::get_index() const {
  if (!current || !current->parent) return 0;
  return current->parent->get_sub_menu_index();
}

int32_t Scene_NewInterface::get_max_rows() const {
  if (!current || !current->parent) return 0;
  return current->parent->child_count();
}

void Scene_NewInterface::set_index(int32_t index) {
  if (!current || !current->parent) return;
  ThreeNode& p = *current->parent;
  const int32_t n = p.child_count();
  if (n == 0) return;
  const int32_t before = p.get_sub_menu_index();
  const int32_t direction = (index > before) - (index < before);
  int32_t i = ((index % n) + n) % n;
  if (direction != 0) {
    for (int32_t step = 0; step < kSelectionSearchLimit; ++step) {
      if (p.get_child(i).selectable) break;
      p.set_sub_menu_index(i);
      i = (i + direction + n) % n;
    }
  }
  p.set_sub_menu_index(i);
  current = p.sub_menu_selected_node();
  if (i != before && current) newly_selected(*current);
}

void Scene_NewInterface::newly_selected(ThreeNode& node) {
  if (node.act_on_select && node.action) node.execute();
  // The action may have moved the cursor elsewhere; the shown path starts at the selected node.
  for (ThreeNode* n = &node; n; n = n->sub_menu_selected_node()) n->on_newly_shown();
}

// Whether a row the cursor may take lies past the current one in that direction (1 down, -1 up):
// a held key stops at the last such row instead of skipping a trailing text row round to the top.
bool Scene_NewInterface::selectable_beyond(int32_t direction) const {
  if (!current || !current->parent) return false;
  const ThreeNode& column = *current->parent;
  for (int32_t i = get_index() + direction; i >= 0 && i < column.child_count(); i += direction)
    if (column.get_child(i).selectable) return true;
  return false;
}

void Scene_NewInterface::cursor_down(bool wrap) {
  if (!current || !current->parent) return;
  if (!wrap && !selectable_beyond(1)) return;
  if (current->on_down()) return;
  set_index(get_index() + 1);
}

void Scene_NewInterface::cursor_up(bool wrap) {
  if (!current || !current->parent) return;
  if (!wrap && !selectable_beyond(-1)) return;
  if (current->on_up()) return;
  set_index(get_index() - 1);
}

void Scene_NewInterface::cursor_right() {
  if (!current || !current->any_child_selectable() || !current->sub_menu_selected_node()) {
    if (auto* sound = scene_new_interface::Sound()) sound->play_buzzer();
    return;
  }
  current = current->sub_menu_selected_node();
  if (current->act_on_select && current->action) current->execute();
}

void Scene_NewInterface::cursor_left() {
  if (!current) return;
  if (current->on_left()) return;
  if (!current->parent) return;
  current = current->parent;
  if (current->act_on_select && current->action) current->execute();
}

void Scene_NewInterface::confirm() {
  if (!current) return;
  if (current->execute()) return;
  if (!navigation_locked) cursor_right();
}
