/*
 * Keeps the state of the effects laid over a whole screen and advances it by one frame per update.
 * The start methods store a target or strength and a frame count; each effect then runs on its own
 * counter and does nothing once that is used up, except the shake, which goes on until it is back
 * at zero. Clearing serves construction, reuse and the start of a load. Clearing and loading both
 * leave kPictureCount pictures with no null among them, which the frame update relies on.
 */
#include "state/game_screen.h"

#include <algorithm>

#include "state/game_picture.h"
#include "util/binary_extensions.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace {

// The game's 32-bit integer arithmetic wraps; these do it without undefined behaviour.
int32_t Wrap(uint32_t value) { return static_cast<int32_t>(value); }
// The product is formed unsigned because signed overflow is undefined in C++.
int32_t Times(int32_t a, int32_t b) { return Wrap(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

// One frame of a value moving toward its target with `frames` left, in single precision.
float StepFloat(float value, float target, int32_t frames) {
  // From 10 to 20 with 5 frames left the next value is (4 * 10 + 20) / 5 = 12. With 1 frame left
  // the result is the target; frames must not be 0.
  return (static_cast<float>(frames - 1) * value + target) / static_cast<float>(frames);
}

}  // namespace

Game_Screen::Game_Screen() { clear(); }
Game_Screen::~Game_Screen() = default;

// Tells clear whether it may overwrite the pictures in place. A wrong length, a missing picture or
// a holder outside this list gives false, and clear then builds new ones so that the other
// holder's picture is not changed.
bool Game_Screen::pictures_unshared() const {
  if (pictures.size() != static_cast<size_t>(kPictureCount)) return false;
  const std::shared_ptr<Game_Picture>& first = pictures.front();
  // Each picture on its own, or all of them in one block that only this screen holds.
  const bool one_block = first && first.use_count() == kPictureCount;
  // Pictures in one block share one use count, so it equals kPictureCount when nobody else holds
  // any. One copy outside raises it by one, one_block turns false, and the test for a count of 1
  // then fails as well. Neither pointer ordering before the other means that both belong to the
  // same block.
  return std::all_of(pictures.begin(), pictures.end(), [&](const std::shared_ptr<Game_Picture>& p) {
    if (!p) return false;
    if (one_block) return !p.owner_before(first) && !first.owner_before(p);
    return p.use_count() == 1;
  });
}

void Game_Screen::clear() {
  tone = RPG::MyTone(0, 0, 0, 0);
  flash_color = RPG::MyColor(0, 0, 0, 0);
  // Fresh pictures; when nobody else holds them they are set back where they are, which nobody
  // can tell apart (every battle's troop clears its screen more than once). New ones share one
  // block: a screen is made for every battle.
  if (pictures_unshared()) {
    // Copied from one fresh picture, so that no new picture is made and let go of for each.
    static const Game_Picture fresh;
    for (int32_t number = 0; number < kPictureCount; ++number) {
      Game_Picture& picture = *pictures[static_cast<size_t>(number)];
      picture = fresh;
      // The assignment above also copied the number 0, so the picture's own number has to be put
      // back.
      picture.number = number;
    }
  } else {
    auto block = std::make_shared<std::vector<Game_Picture>>();
    // The pointers made below point into this vector. Without the reserve it could grow, move the
    // pictures and leave earlier pointers dangling.
    block->reserve(static_cast<size_t>(kPictureCount));
    pictures.clear();
    pictures.reserve(static_cast<size_t>(kPictureCount));
    for (int32_t number = 0; number < kPictureCount; ++number) {
      // Each pointer refers to one picture but owns the whole vector, so the block lives until the
      // last of them is gone.
      pictures.emplace_back(block, &block->emplace_back(number));
    }
  }
  tone_target = RPG::MyTone(0, 0, 0, 0);
  brightness = 255;
  shake = 0;
  weather_type = 0;
  weather_max = 0;
  weather_type_target = 0;
  weather_max_target = 0;
  weather_duration = 0;
  fadeout_duration = 0;
  fadein_duration = 0;
  tone_duration = 0;
  flash_duration = 0;
  shake_power = 0;
  shake_speed = 0;
  shake_duration = 0;
  // The direction is a factor in update_shake, so 0 here would keep a shake from moving.
  shake_direction = 1;
}

void Game_Screen::start_tone_change(const RPG::MyTone& tone_, int32_t duration) {
  tone_target = tone_;
  tone_duration = duration;
  // update_tone does nothing for a duration of 0, so the tone has to be set here.
  if (duration == 0) this->tone = tone_;
}

// There is no target to store: update_flash only lowers alpha to 0 and leaves the colour itself.
void Game_Screen::start_flash(const RPG::MyColor& color, int32_t duration) {
  flash_color = color;
  flash_duration = duration;
}

void Game_Screen::start_shake(int32_t power, int32_t speed, int32_t duration) {
  // The swing limits are plus and minus twice the power, so its sign is dropped here.
  shake_power = power < 0 ? Times(power, -1) : power;
  shake_speed = speed;
  shake_duration = duration;
}

void Game_Screen::weather(int32_t type, int32_t power, int32_t duration) {
  weather_type_target = type;
  // A new weather type shows at once. Type 0 with a duration leaves the old type in place until
  // update_weather has counted the frames down.
  if (type != 0) weather_type = type;
  // A power of 5 gives (5 + 1) * 4 = 24, and even a power of 0 gives 4; only type 0 gives none.
  weather_max_target = type != 0 ? Wrap(static_cast<uint32_t>(power) + 1u) * 4.0 : 0.0;
  weather_duration = duration;
  if (duration == 0) weather_type = weather_type_target;
  weather_max = weather_max_target;
}

// Both fades write brightness, so if both are running the fade-in works on the value the fade-out
// has just left.
void Game_Screen::update() {
  update_fadeout();
  update_fadein();
  update_tone();
  update_flash();
  update_shake();
  update_weather();
  update_pictures();
}

void Game_Screen::update_fadeout() {
  if (fadeout_duration < 1) return;
  const int32_t d = fadeout_duration;
  // From 255 in 4 frames the brightness goes 191, 127, 63, 0, with fractions cut off at each step.
  brightness = static_cast<uint8_t>(static_cast<double>(d - 1) * brightness / d);
  fadeout_duration = d - 1;
}

void Game_Screen::update_fadein() {
  if (fadein_duration < 1) return;
  const int32_t d = fadein_duration;
  // The same mean with 255 as the target: from 0 in 4 frames it goes 63, 127, 191, 255.
  brightness = static_cast<uint8_t>((static_cast<double>(d - 1) * brightness + 255) / d);
  fadein_duration = d - 1;
}

void Game_Screen::update_tone() {
  if (tone_duration < 1) return;
  const int32_t d = tone_duration;
  tone.red = StepFloat(tone.red, tone_target.red, d);
  tone.green = StepFloat(tone.green, tone_target.green, d);
  tone.blue = StepFloat(tone.blue, tone_target.blue, d);
  tone.gray = StepFloat(tone.gray, tone_target.gray, d);
  tone_duration = d - 1;
}

void Game_Screen::update_flash() {
  if (flash_duration < 1) return;
  const int32_t d = flash_duration;
  // Alpha falls in equal steps: 200 over 4 frames becomes 150, 100, 50 and 0.
  flash_color.alpha = static_cast<float>(d - 1) * flash_color.alpha / static_cast<float>(d);
  flash_duration = d - 1;
}

void Game_Screen::update_shake() {
  // A shake whose frames are used up still runs while it is away from zero, so the picture swings
  // back instead of jumping.
  if (shake_duration < 1 && shake == 0) return;
  // Power 5 and speed 4 move the screen by 5 * 4 / 10 = 2 per frame. On the last frame a shake of
  // 1 moving by -2 would cross zero, and the product 1 * -1 is negative, so it becomes 0.
  const double delta = Times(Times(shake_power, shake_speed), shake_direction) / 10.0;
  // On its last frame the shake stops where it would cross zero.
  if (shake_duration <= 1 && shake * (shake + delta) < 0)
    shake = 0;
  else
    shake = static_cast<float>(shake + delta);
  // With power 5 the shake turns back once it is past 10 or below -10. It can overshoot by part of
  // a step, since only the direction changes here.
  const int32_t limit = Times(2, shake_power);
  if (shake > limit)
    shake_direction = -1;
  else if (shake < Times(-2, shake_power))
    shake_direction = 1;
  if (shake_duration > 0) --shake_duration;
}

void Game_Screen::update_weather() {
  if (weather_duration < 1) return;
  const int32_t d = weather_duration;
  weather_max = (weather_max_target + weather_max * (d - 1)) / d;
  weather_duration = d - 1;
  // This is where a change to type 0 finally removes the old weather type.
  if (weather_duration == 0) weather_type = weather_type_target;
}

void Game_Screen::update_pictures() {
  for (const auto& picture : pictures) picture->update();
}

void Game_Screen::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteByte(brightness);
  tone.binary_write(writer);
  flash_color.binary_write(writer);
  writer.WriteSingle(shake);
  BinaryExtensions::binary_write(pictures, writer);
  writer.WriteInt32(weather_type);
  writer.WriteDouble(weather_max);
  writer.WriteInt32(weather_type_target);
  writer.WriteDouble(weather_max_target);
  writer.WriteInt32(weather_duration);
  writer.WriteInt32(fadeout_duration);
  writer.WriteInt32(fadein_duration);
  tone_target.binary_write(writer);
  writer.WriteInt32(tone_duration);
  writer.WriteInt32(flash_duration);
  writer.WriteInt32(shake_power);
  writer.WriteInt32(shake_speed);
  writer.WriteInt32(shake_duration);
  writer.WriteInt32(shake_direction);
}

void Game_Screen::binary_read(Common::BinaryReader& reader) {
  clear();
  brightness = reader.ReadByte();
  tone.binary_read(reader);
  flash_color.binary_read(reader);
  shake = reader.ReadSingle();
  pictures = BinaryExtensions::ReadRecordList<Game_Picture, std::shared_ptr<Game_Picture>>(reader);
  // A list that is too long loses entries from its front, so the last kPictureCount remain.
  if (pictures.size() > kPictureCount) pictures.erase(pictures.begin(), pictures.end() - kPictureCount);
  // Missing entries get a fresh picture numbered after their place, since update_pictures does not
  // test for null.
  for (size_t place = 0; place < pictures.size(); ++place)
    if (!pictures[place]) pictures[place] = std::make_shared<Game_Picture>(static_cast<int32_t>(place));
  while (pictures.size() < kPictureCount)
    pictures.push_back(std::make_shared<Game_Picture>(static_cast<int32_t>(pictures.size())));
  weather_type = reader.ReadInt32();
  weather_max = reader.ReadDouble();
  weather_type_target = reader.ReadInt32();
  weather_max_target = reader.ReadDouble();
  weather_duration = reader.ReadInt32();
  fadeout_duration = reader.ReadInt32();
  fadein_duration = reader.ReadInt32();
  tone_target.binary_read(reader);
  tone_duration = reader.ReadInt32();
  flash_duration = reader.ReadInt32();
  shake_power = reader.ReadInt32();
  shake_speed = reader.ReadInt32();
  shake_duration = reader.ReadInt32();
  shake_direction = reader.ReadInt32();
  // Clamped as the framework clamps: first to the top, then to the bottom.
  const int32_t limit = Times(2, shake_power);
  // This can only be done once shake_power has been read. With power 5 a stored shake of 25
  // becomes 10 and one of -25 becomes -10.
  if (shake > limit) shake = static_cast<float>(limit);
  if (shake < Times(-2, shake_power)) shake = static_cast<float>(Times(-2, shake_power));
}
