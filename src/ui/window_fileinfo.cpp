/*
 * Shows what one save slot holds, read from the file's header alone. initialize() stores the slot
 * and file name before load_gamedata() uses them to fill the party lists, the timestamp and the
 * chapter picture. Draw() works from those copies and does not read the file again, so
 * load_gamedata() must be called after the save has changed. A slot that could not be read shows
 * just its name.
 */
#include "ui/window_fileinfo.h"

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "app/vocab.h"
#include "data/cache.h"
#include "data/texture_factory.h"
#include "platform/texture.h"
#include "state/save_data_base.h"
#include "ui/scene_file_dates.h"
#include "ui/window_savefile.h"
#include "util/ext_generic.h"

using platform::Rectangle;

namespace {

const Rectangle kHome(0, 236, 544, 180);
// Taken off on both sides: a window of 544 by 180 leaves a picture box 256 wide and 148 high.
constexpr int32_t kPictureInsetX = 144;
constexpr int32_t kPictureInsetY = 16;
constexpr int32_t kPartyX = 496;
constexpr int32_t kPartyY = 52;
constexpr int32_t kPartyStep = 36;
constexpr int32_t kLevelBox = 64;
constexpr int32_t kDateBoxWidth = 128;
constexpr int32_t kNameBoxWidth = 200;

}  // namespace

Window_FileInfo::Window_FileInfo(int32_t slot, const std::string& name) { initialize(slot, name); }

Window_FileInfo::~Window_FileInfo() = default;

void Window_FileInfo::initialize(int32_t slot, const std::string& name) {
  Window_Base::initialize(kHome);
  slot_index = slot;
  filename = name;
  // Made once and kept when initialize() runs again; without a graphics device it stays null and
  // Draw() skips the backing.
  if (!black_texture && Globals::graphics_device) {
    black_texture = RPG::TextureFactory::MakeTexture(*Globals::graphics_device, 1, 1, kBlackTextureName);
    const platform::Color black = platform::Color::Black();
    black_texture->SetData(&black, 1);
  }
  name_width = Window_SaveFile::measure(Window_SaveFile::slot_name(slot_index));
  load_gamedata();
  picture_rect = home_rect;
}

void Window_FileInfo::load_gamedata() {
  // Emptied before reading, so a failed load cannot leave the previous slot's party or time
  // behind.
  timestamp = 0;
  class_names.clear();
  class_indexes.clear();
  levels.clear();
  SaveDataBase header;
  exists = Window_SaveFile::load_Base(filename, header);
  if (!exists) {
    dispose_pic();
    return;
  }
  class_names = header.member_classes;
  class_indexes = header.zeros;
  levels = header.member_levels;
  timestamp = header.save_time;
  picture = RPG::Cache::Picture(Ext_Generic::MyReplace(kPictureFormat, "{0}", std::to_string(header.chapter)));
}

// Chapter pictures belong to the resource cache: this window only lets go of its reference.
void Window_FileInfo::dispose_pic() { picture.reset(); }

Rectangle Window_FileInfo::fit_picture(int32_t width, int32_t height, const Rectangle& box) {
  // A size of zero would divide by zero below, so the whole box is returned.
  if (width <= 0 || height <= 0) return box;
  Rectangle fitted = box;
  // Cross products compare the aspect ratios without division, in 64 bits against overflow. In a
  // box of 256 by 148, a picture of 800 by 400 is the wider one: it becomes 256 by 128 and moves
  // down 10. One of 640 by 480 becomes 197 by 148 and moves right 29.
  if (int64_t(width) * box.Height > int64_t(height) * box.Width) {
    fitted.Height = int32_t(int64_t(box.Width) * height / width);
    fitted.Y += (box.Height - fitted.Height) / 2;
  } else {
    fitted.Width = int32_t(int64_t(box.Height) * width / height);
    fitted.X += (box.Width - fitted.Width) / 2;
  }
  return fitted;
}

void Window_FileInfo::Draw() {
  Window_Base::Draw();
  font_color = text_color(Window_SaveFile::kNameColor);
  const std::string name = Window_SaveFile::slot_name(slot_index);
  draw_text_now(line_height / 2 + 4, line_height / 2, kNameBoxWidth, line_height, name);
  name_width = Window_SaveFile::measure(name);
  if (!exists) return;
  MySpriteBatch* batch = Globals::sprite_batch;
  if (batch && MySpriteBatch::checkTexture(picture.get())) {
    const Rectangle box(picture_rect.X + kPictureInsetX, picture_rect.Y + kPictureInsetY,
                        picture_rect.Width - 2 * kPictureInsetX, picture_rect.Height - 2 * kPictureInsetY);
    // The black goes under the whole box and shows where the fitted picture leaves bars.
    if (MySpriteBatch::checkTexture(black_texture.get())) {
      batch->Draw(black_texture.get(), box, std::nullopt, platform::Color::White(), 0, platform::Vector2(),
                  platform::SpriteEffects_None, layer_depth(kIconLayer));
    }
    batch->Draw(picture.get(), fit_picture(picture->Width(), picture->Height(), box), std::nullopt,
                platform::Color::White(), 0, platform::Vector2(), platform::SpriteEffects_None,
                layer_depth(kFaceLayer));
  }
  font_color = normal_color();
  // The three lists may differ in length: a missing index counts as 0, and a missing level leaves
  // out its text.
  for (size_t i = 0; i < class_names.size(); ++i) {
    const int32_t y = kPartyY + kPartyStep * int32_t(i);
    draw_classcharacter(class_names[i], i < class_indexes.size() ? class_indexes[i] : 0, kPartyX, y);
    if (i < levels.size())
      draw_text_now(kPartyX - 82, y - 30, kLevelBox, line_height, kLevelPrefix + std::to_string(levels[i]), 2);
  }
  const file_dates::CivilTime time = file_dates::FromTicks(timestamp);
  const std::string lines[] = {Vocab::saved_label + kLabelSuffix, file_dates::ShortDate(time),
                               file_dates::LongTime(time)};
  int32_t y = line_height / 2 + 34;
  for (const std::string& line : lines) {
    draw_text_now(line_height, y, kDateBoxWidth, line_height, line, 1);
    y += line_height;
  }
}

void Window_FileInfo::Dispose() {
  dispose_pic();
  // This window made the black texture and so disposes it, unlike the cached picture.
  if (black_texture) black_texture->Dispose();
  black_texture.reset();
  class_names.clear();
  class_indexes.clear();
  levels.clear();
  Window_Base::Dispose();
}
