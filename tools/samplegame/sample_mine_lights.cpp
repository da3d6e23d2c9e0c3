#include "samplegame/sample_mine_lights.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "data/rpg_map.h"
#include "samplegame/event_commands.h"
#include "sprite_content.h"

namespace samplegame {

namespace {

// A4 wall top (kind 0): the tiles light obstacles are made of.
constexpr int32_t kWallTop = 5888;
constexpr int32_t kLightPictureSide = 256;

// A light event: the name carries the definition (see LightSource), the sheet shows it.
RPG::Event LightEvent(int32_t id, const std::string& name, int32_t x, int32_t y, const std::string& sheet) {
  RPG::Event event;
  event.id = id;
  event.name = name;
  event.x = x;
  event.y = y;
  event.pages[0].graphic.character_name = sheet;
  event.pages[0].list = {RPG::EventCommand()};
  return event;
}

// Sets the campfire's radius variable.
RPG::EventCommand SetCampfireRadius(int32_t value) {
  return Command(kControlVariables, 0, {kCampfireRadiusVariable, kCampfireRadiusVariable, int32_t{0}, int32_t{0}, value});
}

void WallTops(RPG::Map& map, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  for (int32_t x = x0; x < x1; ++x)
    for (int32_t y = y0; y < y1; ++y) map.data.set(x, y, 0, kWallTop);
}

}  // namespace

void AddMineLights(RPG::Map& map) {
  // The rock face along the top, a wall across the west gallery and a pillar east of the fire.
  WallTops(map, 0, 0, 25, 1);
  WallTops(map, 2, 8, 10, 9);
  WallTops(map, 14, 11, 15, 13);
  // The lantern keeps its place; the campfire burns as bright as its variable says.
  RPG::Event& lantern = map.events.at(1);
  lantern.name = "light linear 3 (255,210,140,255)";
  RPG::Event& campfire = map.events.at(2);
  campfire.name = "light smooth var 40 (255,150,60,255)";
  // Talking to the fire stokes it: its light grows from three tiles to five.
  auto& list = campfire.pages[0].list;
  list.insert(list.end() - 1, SetCampfireRadius(160));
  map.events.add(20, LightEvent(20, "light none 4 (255,190,110,255)", 5, 10, "lantern"));
  map.events.add(21, LightEvent(21, "light none 3 (255,190,110,255)", 20, 1, "lantern"));
  // On entering, the fire is lit at three tiles.
  RPG::Event kindling = LightEvent(22, "Kindling", 0, 24, "");
  kindling.pages[0].trigger = 3;
  kindling.pages[0].list = {SetCampfireRadius(96), Command(kControlSelfSwitch, 0, {std::string("A"), int32_t{0}}),
                            RPG::EventCommand()};
  RPG::Event_Page done;
  done.condition.self_switch_valid = true;
  kindling.pages.push_back(done);
  map.events.add(22, std::move(kindling));
}

void WriteLightPicture(const std::string& content_root) {
  // Opaque: white in the middle, falling off to black at the circle's edge.
  Canvas canvas(kLightPictureSide, kLightPictureSide);
  const float half = kLightPictureSide / 2.0f;
  for (int y = 0; y < kLightPictureSide; ++y)
    for (int x = 0; x < kLightPictureSide; ++x) {
      const float r = std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half) / half;
      const float t = std::clamp(1 - r, 0.0f, 1.0f);
      const auto v = static_cast<uint8_t>(std::lround(255 * t * (2 - t)));
      canvas.Blend(x, y, Color(v, v, v, 255));
    }
  SaveSpritePicture(canvas, content_root, "graphics/system/light.png");
}

}  // namespace samplegame
