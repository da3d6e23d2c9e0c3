// The battler sprite's graphic: which sheet and cell it shows, and how it draws itself, its shadow,
// its after-image trail, a dead actor lying down, the fading copy of a fallen foe and its face.
#include "battle_ui/sprite_battle_character.h"

#include <algorithm>
#include <regex>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "app/system_pictures.h"
#include "battle/game_battler.h"
#include "data/battle_graphics.h"
#include "data/cache.h"
#include "map/game_battle_character.h"
#include "platform/graphics_device.h"
#include "platform/texture.h"
#include "render/gameplay_message.h"
#include "render/moving_sprite.h"
#include "util/ext_generic.h"

using platform::Color;
using platform::Rectangle;
using platform::Vector2;

// One column shared by every sprite of the class: update_src shows it for standing battlers, so
// changing it steps them all together.
int32_t Sprite_BattleCharacter::pose_column = 0;
// Takes ownership of the copy made by Collapse. While it is empty, Collapse makes no copy at all.
Sprite_BattleCharacter::CollapseSink Sprite_BattleCharacter::collapse_sink;

namespace battler_sprite {

// Parts of sheet names that do not tell battlers apart.
constexpr const char* kKeyNoise[] = {"_battler", ".png"};
// Numbered variants of one battler ("slime_02") share the record of their base name.
const std::regex& VariantPattern() {
  // Anchored at the end and exactly three characters long, which is what FindRecord cuts off the
  // key. Static, so the expression is built once.
  static const std::regex pattern("_[0-9]{2}$");
  return pattern;
}
// Width of the sheets the shadow texture's scale is measured against.
constexpr float kShadowBaseWidth = 32.0f;
// The face rectangle around a graphic's face point.
constexpr int32_t kFaceWidth = 22;
constexpr int32_t kFaceHeight = 20;
// How far down a dead actor lies, and its angle.
constexpr int32_t kLyingDrop = 16;
constexpr int32_t kLyingAngle = 90;

// The length test comes first: without it a text shorter than the suffix would make the unsigned
// subtraction wrap round.
bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Stands in for a sheet without a record, so callers need no null check. Its zero scales give the
// shadow no size, and its face point is the cell's top left corner.
const RPG::BattleGraphics& EmptyRecord() {
  static const RPG::BattleGraphics empty = [] {
    RPG::BattleGraphics record;
    record.point_a = record.point_b = record.point_c = {0, 0};
    record.float_a = record.float_b = 0;
    return record;
  }();
  return empty;
}

// The full key is tried first, so a variant may have a record of its own; only then is the number
// dropped. "Slime_02.png" looks up "slime_02", then "slime". A null entry counts as missing. The
// result refers to the shared record and is not a copy.
const RPG::BattleGraphics& FindRecord(const std::string& sheet_name) {
  std::string key = Sprite_BattleCharacter::graphics_key(sheet_name);
  auto found = Globals::battle_graphics.find(key);
  if (found == Globals::battle_graphics.end() && std::regex_search(key, VariantPattern()))
    found = Globals::battle_graphics.find(key.substr(0, key.size() - 3));
  if (found == Globals::battle_graphics.end() || !found->second) return EmptyRecord();
  return *found->second;
}

bool Usable(const std::shared_ptr<platform::Texture2D>& texture) { return texture && !texture->IsDisposed(); }

}  // namespace battler_sprite

std::string Sprite_BattleCharacter::graphics_key(const std::string& sheet_name) {
  std::string key = sheet_name;
  for (const char* noise : battler_sprite::kKeyNoise) key = Ext_Generic::MyReplace(key, noise, "");
  return Ext_Generic::ToLowerInvariant(key);
}

// The sprite keeps its own copy of the graphic, so the index that update_bitmap forces on small
// sheets does not reach the caller's object.
Sprite_BattleCharacter::Sprite_BattleCharacter(const platform::Rectangle& viewport_,
                                               const Game_BattleCharacter& graphic, Game_Battler* battler)
    : battler_(battler), graphic_(std::make_unique<Game_BattleCharacter>(graphic)) {
  initialize();
  initialize(viewport_);
  // The battler's link back to its sprite, through which the turn-order bar draws the face and the
  // head of the strip.
  if (battler_) battler_->sprite = this;
  const RPG::BattleGraphics& record = battler_sprite::FindRecord(graphic_->character_name);
  const auto& shadow = SystemPictures::battler_shadow;
  const float shadow_width = shadow ? float(shadow->Width()) : 0;
  const float shadow_height = shadow ? float(shadow->Height()) : 0;
  // The middle of the shadow's bottom edge, moved by the record's point. A missing shadow picture
  // counts as zero by zero.
  shadow_origin_ = Vector2(float(record.point_c.X) + shadow_width / 2, float(record.point_c.Y) + shadow_height);
  // Relative to the cell's corner, with the record's point in the middle: a point of (16, 12)
  // gives a rectangle from (5, 2), 22 wide and 20 high.
  face_rect_ = Rectangle(record.point_b.X - battler_sprite::kFaceWidth / 2,
                         record.point_b.Y - battler_sprite::kFaceHeight / 2, battler_sprite::kFaceWidth,
                         battler_sprite::kFaceHeight);
  shadow_scale_ = Vector2(record.float_a, record.float_b);
  pointer_offset_ = record.point_a;
  update_basic();
}

Sprite_BattleCharacter::~Sprite_BattleCharacter() {
  // Another sprite may have taken over the battler since, and its link must survive this one's
  // end.
  if (battler_ && battler_->sprite == this) battler_->sprite = nullptr;
}

void Sprite_BattleCharacter::update_bitmap() {
  const std::string& name = graphic_->character_name;
  // Called at each basic update, so the sheet is fetched and measured again only when the name or
  // the index changes.
  if (name == last_name_ && graphic_->character_index == last_index_) return;
  last_name_ = name;
  const bool small = name.starts_with(kSmallPrefix);
  // Forced before the index is remembered; otherwise the test above would see a change every time
  // and reload the sheet.
  if (small) graphic_->character_index = 1;
  last_index_ = graphic_->character_index;
  small_sheet_ = false;
  bitmap = RPG::Cache::Battler(name, 0);
  if (bitmap) {
    const int32_t width = bitmap->Width(), height = bitmap->Height();
    // The first match wins, so the name rules go before whole_image and the division by rows. A
    // plain 96 x 128 sheet reaches the last branch and gets 32 x 32 cells. Without a bitmap the
    // previous cell size stays.
    if (battler_sprite::EndsWith(name, kLargeSuffix)) {
      cell_width_ = cell_height_ = 64;
    } else if (small) {
      cell_width_ = cell_height_ = 32;
      small_sheet_ = true;
    } else if (battler_sprite::EndsWith(name, kTileSuffix)) {
      cell_width_ = cell_height_ = 32;
    } else if (battler_sprite::EndsWith(name, kTallSuffix)) {
      cell_width_ = 32;
      cell_height_ = 48;
    } else if (name.find(kThreeFrameMarker) != std::string::npos) {
      cell_width_ = width / 3;
      cell_height_ = height;
    } else if (whole_image) {
      cell_width_ = width;
      cell_height_ = height;
    } else if (std::find_if(kEightRowSheets.begin(), kEightRowSheets.end(),
                            [&](const char* sheet) { return name == sheet; }) != kEightRowSheets.end()) {
      cell_width_ = width / 4;
      cell_height_ = height / 8;
    } else {
      cell_width_ = width / 3;
      cell_height_ = height / 4;
    }
  }
  src_rect.Width = cell_width_;
  src_rect.Height = cell_height_;
  // The middle of the cell's bottom edge, so x and y say where the feet stand.
  origin = Vector2(float(cell_width_ / 2), float(cell_height_));
}

void Sprite_BattleCharacter::update_src_rect() {
  src_rect.X = cell_width_ * graphic_->cell_column();
  src_rect.Y = cell_height_ * graphic_->character_index;
}

// The bitmap goes first because the source rectangle is built from its cell size. Opacity is
// clamped before the cast, or 300 would wrap to 44.
void Sprite_BattleCharacter::update_basic() {
  update_bitmap();
  update_src_rect();
  set_opacity(uint8_t(std::clamp(graphic_->opacity, 0, 255)));
  blend_type = graphic_->blend_type;
  Sprite_Base::update();
}

void Sprite_BattleCharacter::update_src() {
  // A hidden battler counts as standing even when it does not exist, so it keeps its normal pose.
  const bool standing = !battler_ || battler_->get_exist() || battler_->hidden;
  if (standing) {
    if (whole_image) {
      src_rect.X = src_rect.Y = 0;
    } else {
      src_rect.X = cell_width_ * pose_column;
      src_rect.Y = cell_height_ * graphic_->character_index;
    }
  } else if (small_sheet_) {
    // The fallen pose of a small sheet is the second column of the fourth row: with 32-pixel
    // cells, x = 32 and y = 96.
    src_rect.X = cell_width_;
    src_rect.Y = 3 * cell_height_;
  } else if (!whole_image) {
    src_rect.X = 3 * cell_width_;
    src_rect.Y = cell_height_ * graphic_->character_index;
  }
}

void Sprite_BattleCharacter::update() {
  update_delayed_starts();
  if (animating_) follow_events();
  update_src();
  update_shadow_point();
  update_carried();
  for (const auto& message : messages) {
    message->Update(1.0f / 60);
    // Expired messages are only marked here; they stay in the list.
    if (message->elapsed > message->lifetime) message->alive = false;
  }
  // Dead actors stay visible because Draw lays them down, while a foe disappears as soon as it no
  // longer exists.
  visible = !battler_ || battler_->get_isActor() || battler_->get_exist();
  Sprite_Base::update();
}

void Sprite_BattleCharacter::Draw(int32_t ox) {
  for (const auto& carried : carried_) carried->Draw(ox);
  for (const auto& message : messages) message->Draw();
  if (!visible) {
    // A fallen foe is gone, but the animation that struck it plays to its end.
    if (!animation || !ani_sprites) return;
    for (const auto& cell : *ani_sprites) {
      if (!cell->bitmap) continue;
      if (cell->blend_type == 1) {
        // Additive cells are queued as plain pointers instead of being drawn here, so they must
        // outlive the use of that list.
        if (cell->visible) Globals::additive_sprites.push_back(cell.get());
      } else {
        cell->Draw(ox);
      }
    }
    return;
  }
  const bool standing = !battler_ || battler_->get_exist() || battler_->hidden;
  if (standing) {
    set_angle(0);
    Sprite_Base::Draw(ox);
    if (trail_on_) draw_trail();
  } else if (battler_->get_isActor()) {
    // The drop, depth and angle apply to this one draw and are undone after it; otherwise the
    // actor would sink 16 pixels further each time.
    y += battler_sprite::kLyingDrop;
    z -= 1;
    set_angle(battler_sprite::kLyingAngle);
    Sprite_Base::Draw(ox);
    y -= battler_sprite::kLyingDrop;
    z += 1;
    set_angle(0);
  } else {
    return;
  }
  const auto& shadow = SystemPictures::battler_shadow;
  if (!Globals::sprite_batch || !Globals::sprite_batch->IsBegun() || !battler_sprite::Usable(shadow)) return;
  // The shadow grows with the sprite: a width of 64 doubles the record's scale.
  const float width_scale = float(get_width()) / battler_sprite::kShadowBaseWidth;
  Globals::sprite_batch->Draw(shadow.get(), shadow_point_, std::nullopt, Color::White(), 0, shadow_origin_,
                              Vector2(width_scale * shadow_scale_.X, width_scale * shadow_scale_.Y),
                              platform::SpriteEffects_None, float(z - 1) / kLevelsPerDepth);
}

void Sprite_BattleCharacter::draw_trail() {
  // Old positions are drawn before the current one is added, so index 0 is where the sprite stood
  // at the previous trail draw. Both lists change together and share their indices.
  for (size_t i = 0; i < trail_positions_.size(); ++i) {
    const uint8_t grey = kTrailGreys[i];
    DrawAt(trail_positions_[i], trail_angles_[i], get_mirror(), Color(grey, grey, grey, grey));
  }
  trail_positions_.insert(trail_positions_.begin(), Vector2(float(x), float(y)));
  trail_angles_.insert(trail_angles_.begin(), angle);
  if (trail_positions_.size() > size_t(kTrailLength)) {
    trail_positions_.resize(kTrailLength);
    trail_angles_.resize(kTrailLength);
  }
}

void Sprite_BattleCharacter::dispose() {
  events_.clear();
  run_states_.clear();
  for (auto& carried : carried_) carried->dispose();
  carried_.clear();
  for (const auto& message : messages) message->dispose();
  targets_.clear();
  delayed_countdowns_.clear();
  delayed_starts_.clear();
  dispose_animation();
  Sprite_Base::dispose();
}

bool Sprite_BattleCharacter::get_isAnimation() const { return Sprite_Base::get_isAnimation() || animating_; }

// Copies the current cell into a texture of its own, so the copy can fade independently of this
// sprite. The target is three cells wide with the picture in the leftmost. Without a device or
// bitmap the copy has a position but no picture.
std::unique_ptr<Sprite> Sprite_BattleCharacter::collapse_sprite() {
  auto copy = std::make_unique<Sprite>();
  platform::GraphicsDevice* device = Globals::graphics_device;
  if (device && bitmap && cell_width_ > 0 && cell_height_ > 0) {
    auto target = std::make_shared<platform::RenderTarget2D>(*device, 3 * cell_width_, cell_height_);
    platform::RenderTarget2D* previous = device->GetRenderTarget();
    const bool begun = Globals::sprite_batch && Globals::sprite_batch->IsBegun();
    // Sprites already batched must reach the old target before it is switched.
    if (begun) Globals::sprite_batch->End();
    device->SetRenderTarget(target.get());
    device->Clear(Color::Transparent());
    if (Globals::sprite_batch) {
      Globals::SpriteBatchBegin(DrawContext::Screen, platform::SpriteSortMode::Deferred);
      Globals::sprite_batch->Draw(bitmap.get(), Vector2(0, 0), src_rect, Color::White());
      Globals::sprite_batch->End();
    }
    device->SetRenderTarget(previous);
    copy->bitmap = target;
  }
  copy->x = x;
  copy->y = y;
  copy->z = z;
  copy->set_mirror(get_mirror());
  copy->origin = origin;
  copy->visible = true;
  copy->update();
  return copy;
}

void Sprite_BattleCharacter::Collapse() {
  if (collapse_sink) collapse_sink(collapse_sprite());
}

void Sprite_BattleCharacter::DrawFaceAt(Vector2 at, float rotation, bool flip, Color colour, float face_scale,
                                        float depth) {
  if (!bitmap || bitmap->IsDisposed() || !Globals::sprite_batch || !Globals::sprite_batch->IsBegun()) return;
  // The face rectangle is relative to a cell, so adding the source corner picks the face of the
  // pose now shown.
  const Rectangle source(face_rect_.X + src_rect.X, face_rect_.Y + src_rect.Y, face_rect_.Width, face_rect_.Height);
  createPos(at.X, at.Y, rotation);
  // Both cases end up mirrored the same way: a vertical flip followed by the bar's half turn,
  // which is both flips, leaves just the horizontal one. With a zero origin, `at` is the face's
  // top left corner.
  Globals::sprite_batch->Draw(bitmap.get(), position, source, colour, rotation, Vector2(0, 0), Vector2(face_scale),
                              flip ? platform::FlipVertically : platform::FlipHorizontally, depth);
}
