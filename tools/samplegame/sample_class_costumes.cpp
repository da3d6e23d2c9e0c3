#include "samplegame/sample_class_costumes.h"

#include "app/graphics_management.h"
#include "canvas.h"
#include "data/cache.h"
#include "sprite_content.h"

namespace samplegame {

namespace {

constexpr int kFrame = 32;
constexpr int kSteps = 3, kDirections = 4;
// The sheet holds 4 x 2 characters; the heroes take the top row.
constexpr int kSheetWidth = 4 * kSteps * kFrame, kSheetHeight = 2 * kDirections * kFrame;
constexpr int kHeroCount = 3;
constexpr int kClassesPerHero = 10;

enum Facing { kDown, kLeft, kRight, kUp };

constexpr Color kSkin{240, 200, 160};
constexpr Color kEye{30, 30, 40};
constexpr Color kBodies[kHeroCount] = {{60, 90, 200}, {200, 60, 60}, {60, 160, 80}};
constexpr Color kHairs[kHeroCount] = {{90, 60, 30}, {230, 200, 90}, {40, 40, 40}};
// The hat of each class position: a hero's classes tell apart at a glance.
constexpr Color kHats[kClassesPerHero] = {{250, 250, 250}, {250, 210, 40}, {160, 60, 200}, {40, 200, 220},
                                          {250, 130, 30},  {120, 80, 40},  {30, 30, 30},   {230, 90, 160},
                                          {150, 230, 90},  {140, 140, 160}};

// A small figure filling a 32 x 32 frame: legs by step, eyes by facing, the class's hat on top.
void Figure(Canvas& canvas, int x, int y, Facing facing, int step, Color body, Color hair, Color hat) {
  const float cx = float(x) + kFrame / 2.0f;
  const int stride = step == 1 ? 0 : (step == 0 ? 2 : -2);
  canvas.FillRect({int(cx) - 5, y + 23, 4, 8 + stride}, Shade(body, -0.5f));
  canvas.FillRect({int(cx) + 1, y + 23, 4, 8 - stride}, Shade(body, -0.5f));
  canvas.FillRoundedRect({int(cx) - 8, y + 13, 16, 12}, 3, body);
  const Vector2 head{cx, float(y) + 10};
  canvas.FillCircle(head, 6.5f, kSkin);
  if (facing == kUp)
    canvas.FillCircle(head, 6.5f, hair);
  else
    canvas.FillRect({int(cx) - 6, y + 4, 12, 4}, hair);
  if (facing == kDown || facing == kLeft) canvas.FillRect({int(cx) - 4, y + 10, 2, 2}, kEye);
  if (facing == kDown || facing == kRight) canvas.FillRect({int(cx) + 2, y + 10, 2, 2}, kEye);
  canvas.FillRect({int(cx) - 7, y + 1, 14, 4}, hat);
}

Canvas CostumeSheet(int costume) {
  const int hero = (costume - 1) / kClassesPerHero, position = (costume - 1) % kClassesPerHero;
  const Color body = Shade(kBodies[hero], 0.05f * float(position));
  Canvas canvas(kSteps * kFrame, kDirections * kFrame);
  for (int facing = 0; facing < kDirections; ++facing)
    for (int step = 0; step < kSteps; ++step)
      Figure(canvas, step * kFrame, facing * kFrame, Facing(facing), step, body, kHairs[hero], kHats[position]);
  return canvas;
}

std::string CharacterPath(const std::string& name) {
  return std::string(RPG::Cache::kCharactersFolder) + "/" + name + ".png";
}

// The costumes of the costume items: the hero of the class (or the first hero for a costume shared
// by the first classes of all) in a festive gold with a red hat.
constexpr Color kFestiveBody{230, 180, 40};
constexpr Color kFestiveHat{220, 40, 40};
constexpr int kItemCostumes[] = {101, 112, 141};
constexpr int kSharedCostumeFrom = 40;

Canvas ItemCostumeSheet(int costume) {
  const int class_id = costume % 100;
  const int hero = class_id > kSharedCostumeFrom ? 0 : (class_id - 1) / kClassesPerHero;
  Canvas canvas(kSteps * kFrame, kDirections * kFrame);
  for (int facing = 0; facing < kDirections; ++facing)
    for (int step = 0; step < kSteps; ++step)
      Figure(canvas, step * kFrame, facing * kFrame, Facing(facing), step, kFestiveBody, kHairs[hero], kFestiveHat);
  return canvas;
}

}  // namespace

void WriteClassCostumes(const std::string& content_root) {
  SaveSpritePicture(Canvas(kSheetWidth, kSheetHeight), content_root, CharacterPath(GraphicsManagement::kClassesSheet));
  for (int costume = 1; costume <= kHeroCount * kClassesPerHero; ++costume)
    SaveSpritePicture(CostumeSheet(costume), content_root,
                      CharacterPath(GraphicsManagement::kCostumePattern + std::to_string(costume)));
  for (int costume : kItemCostumes)
    SaveSpritePicture(ItemCostumeSheet(costume), content_root,
                      CharacterPath(GraphicsManagement::kCostumePattern + std::to_string(costume)));
}

}  // namespace samplegame
