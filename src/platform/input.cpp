#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>

namespace platform {

namespace {

struct TrackedTouch {
  int id;
  Vector2 position;
  bool reported_pressed = false;
  bool ended = false;
  bool reported_released = false;
};

struct InputState {
  std::vector<TrackedTouch> touches;
  TouchCollection snapshot;
  // An update began since the touches were last read: the next read moves them on. Updates the
  // game lets pass without reading (several updates to one drawn frame) lose no press or release.
  bool snapshot_due = true;
  KeyboardState keys;
  // Keys that went down since the game last read the keyboard, and those of them already up
  // again: a press shorter than a frame stays down for one read, as a short tap does.
  KeyboardState fresh;
  KeyboardState release_due;
  std::string text;
  bool text_active = false;
};

InputState& State() {
  static InputState state;
  return state;
}

struct DialogState {
  bool visible = false;
  std::string title;
  std::string text;
  KeyboardDialog::Completion done;
};

DialogState& Dialog() {
  static DialogState dialog;
  return dialog;
}

// Closes the dialog and hands its result over; the completion may open it again.
void CompleteDialog(std::optional<std::string> result) {
  DialogState& d = Dialog();
  KeyboardDialog::Completion done = std::move(d.done);
  d = DialogState();
  TextInput::Stop();
  if (done) done(std::move(result));
}

// The dialog's editing keys; true when the key was used up by it.
bool DialogKey(Keys key) {
  DialogState& d = Dialog();
  if (!d.visible) return false;
  if (key == Keys::Back) {
    // One character: the last lead byte and its continuation bytes.
    while (!d.text.empty() && (static_cast<unsigned char>(d.text.back()) & 0xC0) == 0x80) d.text.pop_back();
    if (!d.text.empty()) d.text.pop_back();
  } else if (key == Keys::Enter) {
    CompleteDialog(d.text);
  } else if (key == Keys::Escape) {
    CompleteDialog(std::nullopt);
  } else {
    return false;
  }
  return true;
}

TrackedTouch* FindTouch(int id) {
  for (TrackedTouch& t : State().touches)
    if (t.id == id && !t.ended) return &t;
  return nullptr;
}

}  // namespace

TouchCollection TouchPanel::GetState() {
  InputState& s = State();
  if (!s.snapshot_due) return s.snapshot;
  s.snapshot_due = false;
  s.snapshot.clear();
  for (TrackedTouch& t : s.touches) {
    TouchLocationState state;
    if (!t.reported_pressed) {
      state = TouchLocationState::Pressed;  // a touch that already ended reports its release next read
      t.reported_pressed = true;
    } else if (t.ended) {
      state = TouchLocationState::Released;
      t.reported_released = true;
    } else {
      state = TouchLocationState::Moved;
    }
    s.snapshot.push_back({t.id, t.position, state});
  }
  std::erase_if(s.touches, [](const TrackedTouch& t) { return t.reported_released; });
  return s.snapshot;
}

std::vector<Keys> KeyboardState::GetPressedKeys() const {
  std::vector<Keys> keys;
  for (int k = 1; k < int(Keys::Count); ++k)
    if (IsKeyDown(Keys(k))) keys.push_back(Keys(k));
  return keys;
}

void KeyboardState::Set(Keys key, bool down) {
  const uint64_t bit = uint64_t(1) << (size_t(key) % 64);
  if (down)
    bits_[size_t(key) / 64] |= bit;
  else
    bits_[size_t(key) / 64] &= ~bit;
}

KeyboardState Keyboard::GetState() {
  InputState& s = State();
  const KeyboardState seen = s.keys;
  for (int k = 1; k < int(Keys::Count); ++k)
    if (s.release_due.IsKeyDown(Keys(k))) s.keys.Set(Keys(k), false);
  s.fresh = KeyboardState();
  s.release_due = KeyboardState();
  return seen;
}

void TextInput::Start() {
  State().text_active = true;
  State().text.clear();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void TextInput::Stop() {
  State().text_active = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool TextInput::IsActive() { return State().text_active; }

std::string TextInput::Take() {
  std::string out;
  out.swap(State().text);
  return out;
}

void KeyboardDialog::Show(const std::string& title, const std::string&, const std::string& default_text,
                          Completion done) {
  TextInput::Start();
  DialogState& d = Dialog();
  d.visible = true;
  d.title = title;
  d.text = default_text;
  d.done = std::move(done);
}

bool KeyboardDialog::IsVisible() { return Dialog().visible; }

std::string KeyboardDialog::Text() { return Dialog().text; }

std::string KeyboardDialog::Title() { return Dialog().title; }

namespace input_feed {

void TouchDown(int id, Vector2 position) {
  if (FindTouch(id)) return;
  State().touches.push_back({id, position});
}

void TouchMove(int id, Vector2 position) {
  if (TrackedTouch* t = FindTouch(id)) t->position = position;
}

void TouchUp(int id, Vector2 position) {
  if (TrackedTouch* t = FindTouch(id)) {
    t->position = position;
    t->ended = true;
  }
}

void Key(Keys key, bool down) {
  // A key the dialog used up never reaches the game: its release is harmless.
  if (down && DialogKey(key)) return;
  if (key == Keys::None) return;
  InputState& s = State();
  if (down) {
    s.fresh.Set(key, true);
    s.release_due.Set(key, false);
  } else if (s.fresh.IsKeyDown(key)) {
    // Down and up before the game looked: it sees the press once, then the release.
    s.release_due.Set(key, true);
    return;
  }
  s.keys.Set(key, down);
}

void Text(const std::string& utf8) {
  if (Dialog().visible)
    Dialog().text += utf8;
  else if (State().text_active)
    State().text += utf8;
}

void BeginFrame() { State().snapshot_due = true; }

void Reset() {
  const bool active = State().text_active;
  State() = InputState();
  State().text_active = active;
}

}  // namespace input_feed

}  // namespace platform
