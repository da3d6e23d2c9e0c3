#pragma once
// The base scene of every node-tree menu (main menu, class change, shop, messages, arena hub...).
// It owns one tree of ThreeNode rows, built by the virtual PopulateThreeStructure, shows the
// children of every node on the selected path as side-by-side columns drawn by one Window_Smart,
// walks the tree with up, down, left, right, confirm and back (and taps on the rows), rebuilds
// parts of it on request and slides the columns sideways so the selected path stays in view.
//
// Threads: the tree is built, changed and drawn on the game thread only. A request to rebuild a
// node made on another thread (an online reply) is handed to the game thread's queue first; the
// rebuild itself runs at the start of the scene's next update.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stack>
#include <string>
#include <vector>

#include "menus/three_node.h"
#include "ui/scene_base.h"

struct BattleDiaryEntry;
class Procedure;
class Window_Message;
class Window_Smart;
class Window_TextInput;

class Scene_NewInterface : public Scene_Base {
 public:
  using DrawHandler = NodeDrawHandler;
  using ActionHandler = NodeActionHandler;

  // The 544-pixel menu area the columns are kept inside.
  static constexpr int32_t kMenuWidth = 544;
  static constexpr int32_t kRowHeight = 24;
  // Rows directly under the root (the pages) are twice as high in the arrow-row drawer.
  static constexpr int32_t kPageRowHeight = 48;
  // Text boxes of the generic drawers.
  static constexpr int32_t kNameWidth = 209;
  static constexpr int32_t kArrowNameWidth = 185;
  // Key repeat: frames before the first repeat; the delay shrinks by one per repeat, down to 1.
  static constexpr int32_t kRepeatDelay = 15;
  // The selection search gives up after this many unselectable rows.
  static constexpr int32_t kSelectionSearchLimit = 50;
  static constexpr float kScrollSpeedStart = 1.0f;
  static constexpr float kScrollSpeedBase = 3.0f;
  static constexpr float kScrollAcceleration = 0.5f;
  static constexpr float kLeaveScrollSpeed = 12.0f;
  // The shared text-input window.
  static constexpr platform::Rectangle kTextInputRect{0, 0, 256, 62};
  // The root's text; never shown.
  static constexpr const char* kRootText = "root";
  // Back opacities of the columns: the active column, the current row's children when none is
  // selectable and when some is, every other column.
  static constexpr std::array<uint8_t, 4> kColumnBackOpacities = {230, 150, 190, 170};
  // Cursor opacities of the column of the current row's children, and of the columns to the left.
  static constexpr uint8_t kChildCursorOpacity = 32;
  static constexpr uint8_t kAncestorCursorOpacity = 96;

  Scene_NewInterface();
  ~Scene_NewInterface() override;

  // Builds the tree: subclasses override it and call the base first. The constructor cannot reach
  // an override, so construction ends in build(), which each final scene's constructor calls.
  virtual void PopulateThreeStructure();
  // Runs PopulateThreeStructure, populates the root and selects the first page.
  void build();

  void Update() override;
  // The columns move: the picture behind them starts black each frame (the snapshot of the scene
  // below, when shown, covers it).
  void draw() override;
  void post_draw() override;
  void terminate() override;
  void returnScene() override;
  int32_t get_screen_type() override { return 1; }
  int32_t get_scene_type() override { return 3; }
  Window_Message* get_message_window() override { return message_window.get(); }

  // Leaves: the columns slide out and the scene returns when the slide ends.
  virtual void Esci();

  // Builders, for PopulateThreeStructure and populate callbacks.
  ThreeNode& addNodeToCurrent(std::any value, DrawHandler draw, ActionHandler action = nullptr);
  ThreeNode& addNodeToCurrent(std::unique_ptr<ThreeNode> node);
  ThreeNode& addNodeToCurrentAndBegin(std::any value, DrawHandler draw, ActionHandler action = nullptr);
  ThreeNode& addNodeToCurrentAndBegin(std::unique_ptr<ThreeNode> node);
  void setCurrentNodeToParent();
  void setLastChidToCurrent();

  // Selection and moves.
  int32_t get_index() const;
  int32_t get_max_rows() const;
  void set_index(int32_t index);
  void cursor_down(bool wrap);
  void cursor_up(bool wrap);
  bool selectable_beyond(int32_t direction) const;
  void cursor_right();
  void cursor_left();

  // Rebuilds the node through its populate callback at the next update, then runs `then`. A node
  // already waiting is not queued again. Any thread.
  void repopulate(ThreeNode* node, std::function<void()> then = nullptr);
  // The context stack of a rebuild, used by ThreeNode::populate.
  void set_context(ThreeNode& node);
  void restore_context();

  // Generic drawers for rows.
  int32_t h_drawNodeName(ThreeNode& node, std::optional<platform::Point> point);
  int32_t h_drawNodeNameCentered(ThreeNode& node, std::optional<platform::Point> point);
  int32_t h_drawNodeNameWithArrow(ThreeNode& node, std::optional<platform::Point> point);
  int32_t h_drawMultilineText(ThreeNode& node, std::optional<platform::Point> point);
  // Drawers of game content (scene_new_interface_content.cpp). Battle diary: a BattleDiaryEntry.
  int32_t h_drawBattleName(ThreeNode& node, std::optional<platform::Point> point);
  int32_t h_drawBattleDetails(ThreeNode& node, std::optional<platform::Point> point);
  // The opponent a diary entry names: its second player when the first is the one playing here (by
  // the account's display name), else its first.
  static const std::string& diary_opponent(const BattleDiaryEntry& entry);
  // Classes: a Game_Class*.
  int32_t h_drawClassTags(ThreeNode& node, std::optional<platform::Point> point);
  int32_t h_drawClassElementalWeaks(ThreeNode& node, std::optional<platform::Point> point);
  int32_t h_drawClassCompact(ThreeNode& node, std::optional<platform::Point> point);
  // Perks: nothing (the point gauge) or a const RPG::Perk*.
  int32_t h_drawPerksSlots(ThreeNode& node, std::optional<platform::Point> point);
  int32_t h_drawPerkName(ThreeNode& node, std::optional<platform::Point> point);
  int32_t h_drawPerkDescription(ThreeNode& node, std::optional<platform::Point> point);

  // The same bound to this scene, to hand to a node.
  DrawHandler drawer(int32_t (Scene_NewInterface::*handler)(ThreeNode&, std::optional<platform::Point>));
  // The expansion arrow of a row with children: white on the current row, grey elsewhere.
  void check_for_expansion_arrow(ThreeNode& node, int32_t x, int32_t y);

  // Where a column drew one of its rows in the last frame, for taps.
  using DrawnRow = DrawnNodeRow;

  // The shared text-input window of every node-tree scene, made on first use and hidden.
  static Window_TextInput* PrepareTextInputWindow();
  static Window_TextInput* get_text_input_window() { return text_input_window.get(); }
  // Drops the shared windows (tests, shut-down).
  static void ReleaseShared();

  // While set, back, left and right do nothing, and confirm runs only a row's own action.
  static bool navigation_locked;
  // While set, the status page's reorder mode owns the rows: back does not leave the scene.
  static bool reorder_mode;
  // The reorder mode on `row`, whose up and down hooks move it; it ends when the row is activated
  // again, when the cursor leaves the row (its column left, another row tapped) and when the
  // scene ends, so that back works again everywhere.
  static void begin_reorder(ThreeNode& row, NodeMoveHandler up, NodeMoveHandler down);
  static void end_reorder();
  static const ThreeNode* get_reorder_row() { return reorder_row_; }
  // The moving row is going away: the mode ends without touching it.
  static void forget_reorder_row() {
    reorder_row_ = nullptr;
    reorder_mode = false;
  }
  static const platform::Color arrow_grey;

  std::vector<std::pair<ThreeNode*, std::function<void()>>> pending_repopulations;
  std::vector<std::shared_ptr<Procedure>> running_procedures;
  std::array<uint8_t, 4> column_back_opacities = kColumnBackOpacities;
  std::unique_ptr<Window_Message> message_window;
  std::unique_ptr<ThreeNode> root;
  ThreeNode* current = nullptr;
  ThreeNode* last_added = nullptr;
  std::unique_ptr<Window_Smart> smart_window;
  std::recursive_mutex tree_lock;
  int32_t columns_x = 0;
  int32_t columns_target_x = 0;
  float scroll_speed = kScrollSpeedStart;
  float scroll_speed_base = kScrollSpeedBase;
  float scroll_acceleration = kScrollAcceleration;
  bool up_held = false, down_held = false;
  int32_t repeat_delay = kRepeatDelay;
  int32_t repeat_countdown = kRepeatDelay;
  int32_t repeat_count = 0;
  bool tree_ready = true;
  // The rows the last frame drew, in drawing order.
  std::vector<DrawnRow> drawn_rows;

 protected:
  // Moves the columns one step towards the target.
  void update_move_to(int32_t target);
  // Runs every waiting rebuild, in request order.
  void run_pending_repopulations();
  // The input step of Update: taps on rows, then the keys.
  void update_input();
  // A tap on a row: true when it was taken (the frame's other input is then ignored).
  bool update_touches();
  // Selects a row of any drawn column; a tap on the current row confirms it.
  void touch_row(const DrawnRow& row);
  // The tap or the confirm key on the current row.
  void confirm();
  // The columns' horizontal target for the current row.
  void update_columns_target();
  // Draws every column of the selected path.
  void draw_columns();
  // Runs act-on-select and newly-shown effects after the selection reached `node`.
  void newly_selected(ThreeNode& node);
  // True when the node still hangs in this scene's tree.
  bool in_tree(const ThreeNode* node) const;

  // The context stacks of nested rebuilds.
  std::vector<ThreeNode*> saved_roots;
  std::vector<std::vector<int32_t>> saved_paths;
  std::vector<ThreeNode*> saved_last_added;
  // Touches that started on a row: the row, by touch id.
  std::map<int32_t, DrawnRow> touch_rows_;

 private:
  // Lets queued work from other threads find out whether the scene is still alive.
  std::shared_ptr<Scene_NewInterface*> self_;

  static std::unique_ptr<Window_TextInput> text_input_window;
  static ThreeNode* reorder_row_;
};
