/*
 * Implements the menu tree, whose centre is populate: going down it refills nodes and gives each
 * child its y, coming back up it sums the children's heights and measures the row. Selection and
 * scrolling read those numbers, so they mean little before the first populate. The move hooks and
 * the action all receive the node's index in its parent, which is -1 for a root.
 */
#include "menus/three_node.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "menus/scene_new_interface.h"

namespace three_node {

std::atomic<int32_t> next_id{0};

// any_cast matches the exact type, so only these four types yield text; an unsigned or a double
// ends as an empty string.
std::string TextOf(const std::any& value) {
  if (!value.has_value()) return {};
  if (const auto* s = std::any_cast<std::string>(&value)) return *s;
  if (const auto* c = std::any_cast<const char*>(&value)) return *c ? *c : "";
  if (const auto* i = std::any_cast<int32_t>(&value)) return std::to_string(*i);
  if (const auto* l = std::any_cast<int64_t>(&value)) return std::to_string(*l);
  return {};
}

}  // namespace three_node

ThreeNode::ThreeNode(std::any new_value, NodeDrawHandler draw_handler, NodeActionHandler action_handler)
    : draw(std::move(draw_handler)), id(three_node::next_id.fetch_add(1)) {
  SetValue(std::move(new_value));
  SetAction(std::move(action_handler));
}

ThreeNode::~ThreeNode() = default;

void ThreeNode::SetValue(std::any new_value) {
  // A C string is copied into a std::string first, so value_as<std::string> finds it and the node
  // does not depend on the caller's pointer. A null pointer becomes an empty text.
  if (const auto* c = std::any_cast<const char*>(&new_value)) new_value = std::string(*c ? *c : "");
  text = three_node::TextOf(new_value);
  value = std::move(new_value);
}

void ThreeNode::SetAction(NodeActionHandler handler) {
  action = std::move(handler);
  if (action) has_action = true;
}

ThreeNode& ThreeNode::add_child(std::unique_ptr<ThreeNode> child) {
  child->parent = this;
  children.push_back(std::move(child));
  return *children.back();
}

ThreeNode& ThreeNode::get_child(int32_t i) const {
  if (i < 0 || i >= child_count()) throw std::out_of_range("node child index out of range");
  return *children[size_t(i)];
}

int32_t ThreeNode::get_child_index(const ThreeNode* child) const {
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i].get() == child) return static_cast<int32_t>(i);
  return -1;
}

int32_t ThreeNode::index_on_parent() const { return parent ? parent->get_child_index(this) : -1; }

// `to` is the final position, and the rows between shift by one: with A B C D, Swap(0, 2) gives B
// C A D. The selected index and scroll_top do not follow the moved child.
void ThreeNode::Swap(int32_t from, int32_t to) {
  if (from < 0 || from >= child_count() || to < 0 || to >= child_count())
    throw std::out_of_range("node swap index out of range");
  std::unique_ptr<ThreeNode> moved = std::move(children[size_t(from)]);
  children.erase(children.begin() + from);
  children.insert(children.begin() + to, std::move(moved));
}

// The selected index and scroll_top survive, so a callback that clears and refills keeps its
// place; populate then brings the index back into range.
void ThreeNode::clear() { children.clear(); }

bool ThreeNode::any_child_selectable() const {
  for (const auto& c : children)
    if (c->selectable) return true;
  return false;
}

bool ThreeNode::execute() {
  if (!action) return false;
  action(*this, index_on_parent());
  return true;
}

bool ThreeNode::on_up() { return on_up_handler && on_up_handler(*this, index_on_parent()); }
bool ThreeNode::on_down() { return on_down_handler && on_down_handler(*this, index_on_parent()); }
bool ThreeNode::on_left() { return on_left_handler && on_left_handler(*this, index_on_parent()); }

void ThreeNode::populate(Scene_NewInterface& scene) {
  if (parent) depth = parent->depth + 1;
  const bool rebuilt = static_cast<bool>(populate_callback);
  if (rebuilt) {
    scene.set_context(*this);
    // The callback may replace itself; run a copy.
    const NodePopulateCallback callback = populate_callback;
    callback(*this);
  }
  int32_t offset = 0;
  // A child's own populate may add siblings through the scene's builders: walk by index.
  for (size_t i = 0; i < children.size(); ++i) {
    // The reference stays good even if the vector grows during the child's populate, because the
    // vector holds pointers to the nodes.
    ThreeNode& child = *children[i];
    child.y = offset;
    child.populate(scene);
    // The height is known only after the child's populate. Heights 24, 48 and 24 give y 0, 24 and
    // 72, and a total of 96.
    offset += child.height;
  }
  if (rebuilt) scene.restore_context();
  const int32_t n = child_count();
  if (any_child_selectable()) {
    // Moves on to the next selectable row, wrapping at the end; the check above guarantees that
    // the loop stops. An index past the end skips it and is clamped below.
    while (sub_menu_index_ < n && !children[size_t(sub_menu_index_)]->selectable)
      sub_menu_index_ = (sub_menu_index_ + 1) % n;
  }
  height = draw ? draw(*this, std::nullopt) : kLineHeight;
  // Must be set before the selection, whose scrolling rule reads it and treats 0 as an empty
  // column.
  children_height = offset;
  set_sub_menu_index(n == 0 ? 0 : std::clamp(sub_menu_index_, 0, n - 1));
}

ThreeNode* ThreeNode::sub_menu_selected_node() const {
  if (sub_menu_index_ < 0 || sub_menu_index_ >= child_count()) return nullptr;
  return children[size_t(sub_menu_index_)].get();
}

void ThreeNode::set_sub_menu_index(int32_t index) {
  sub_menu_index_ = index;
  scroll_to_selection();
}

// Moves scroll_top, a row index, as little as needed. With 24-pixel rows and a viewport of 392,
// row 15 ends at 384 and nothing scrolls; row 16 ends at 408, so the top becomes row 1.
void ThreeNode::scroll_to_selection() {
  if (sub_menu_index_ == 0 || children_height == 0) {
    scroll_top = 0;
    return;
  }
  const int32_t n = child_count();
  if (sub_menu_index_ < 0 || sub_menu_index_ >= n) return;
  if (scroll_top < 0 || scroll_top >= n) scroll_top = 0;
  const ThreeNode& selected = *children[size_t(sub_menu_index_)];
  const ThreeNode& top = *children[size_t(scroll_top)];
  // A y of -1 marks a row that has not been laid out yet, so there is no distance to compare.
  if (selected.y == -1 || top.y == -1) return;
  const int32_t d = selected.y - top.y;
  // Also true for a negative distance, when the selection has moved above the top row.
  if (d < kScrollSlack) {
    scroll_top = sub_menu_index_;
    return;
  }
  const int32_t v = viewport_height();
  if (d + selected.height <= v) return;
  for (int32_t j = scroll_top; j < n; ++j) {
    if (selected.y - children[size_t(j)]->y + selected.height <= v) {
      scroll_top = j;
      return;
    }
  }
}

bool ThreeNode::is_ancestor_of(const ThreeNode* node) const {
  for (; node; node = node->parent)
    if (node == this) return true;
  return false;
}

std::string ThreeNode::ToString(int32_t level) const {
  std::string dump;
  for (int32_t i = 0; i < level; ++i) dump += kDumpIndent;
  dump += text + "\n";
  for (const auto& c : children) dump += c->ToString(level + 1);
  return dump;
}
