#pragma once
// A cell animation: frames of up to 15 cells cut from one or two animation graphics, with timed
// sounds and flashes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/audio_file.h"
#include "data/my_color.h"
#include "data/table.h"
#include "util/ibinarizable.h"

namespace RPG {

class Frame : public IBinarizable {
 public:
  Frame() = default;
  explicit Frame(Common::BinaryReader& reader) { binary_read(reader); }

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t int_a = 0;
  // One row per cell: pattern (below 100 the first graphic), x, y, zoom percent, angle, mirror,
  // then opacity and blend.
  Table cell_data{0, 0};
};

// A sound and a flash fired at one frame.
class Timing : public IBinarizable {
 public:
  enum FlashScope : int32_t { None = 0, Target = 1, Screen = 2 };

  Timing() = default;
  explicit Timing(Common::BinaryReader& reader) { binary_read(reader); }

  // A timing without a sound writes an empty reference.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t frame = 0;
  std::optional<SE> se;
  int32_t flash_scope = None;
  // 0 to 255 per channel.
  MyColor flash_color{255, 255, 255, 255};
  // In frames.
  int32_t flash_duration = 5;
};

class Animation : public IBinarizable {
 public:
  enum Position : int32_t { Top = 0, Centre = 1, Bottom = 2, WholeScreen = 3 };

  Animation() = default;
  explicit Animation(Common::BinaryReader& reader) { binary_read(reader); }

  // An array written as a count followed by the records without presence flags.
  static std::vector<std::shared_ptr<Animation>> LoadArray(Common::BinaryReader& reader);

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t id = 0;
  std::string name;
  // Cells 0 to 99.
  std::string animation1_name;
  int32_t animation1_hue = 0;
  // Cells from 100.
  std::string animation2_name;
  int32_t animation2_hue = 0;
  int32_t position = Centre;
  // A playing animation lasts frame_max x 4 + 1 updates.
  int32_t frame_max = 1;
  std::vector<Frame> frames = std::vector<Frame>(1);
  std::vector<Timing> timings;
};

}  // namespace RPG
