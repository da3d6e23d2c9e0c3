#pragma once
// The detail of the selected slot under the save screen's grid: the slot's name, the chapter
// picture, the saved party with their levels, and the date and time of the save.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/window_base.h"

namespace platform {
class Texture2D;
}

class Window_FileInfo : public Window_Base {
 public:
  // The chapter picture of a slot, filled with the chapter number the header holds.
  static constexpr const char* kPictureFormat = "chapter_{0}";
  static constexpr const char* kLevelPrefix = "Lv ";
  // Follows the label term in the first line of the date block.
  static constexpr const char* kLabelSuffix = ":";
  static constexpr const char* kBlackTextureName = "fileinfo_black";

  Window_FileInfo(int32_t slot, const std::string& filename);
  ~Window_FileInfo() override;

  void initialize(int32_t slot, const std::string& filename);
  void load_gamedata();
  void dispose_pic();
  void Draw() override;
  void Dispose() override;

  // Where a picture of that size is drawn inside `box`: as large as fits, keeping its aspect
  // ratio, centred along the side it does not fill.
  static platform::Rectangle fit_picture(int32_t width, int32_t height, const platform::Rectangle& box);

  std::shared_ptr<platform::Texture2D> picture;
  std::shared_ptr<platform::Texture2D> black_texture;
  std::string filename;
  std::vector<std::string> class_names;
  std::vector<int32_t> class_indexes;
  std::vector<int32_t> levels;
  platform::Rectangle picture_rect;
  bool exists = false;
  int64_t timestamp = 0;
  float name_width = 0;
  int32_t slot_index = 0;
};
