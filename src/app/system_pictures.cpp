/*
 * Fetches the system pictures from the resource cache, hands each to the static holder its drawing
 * code reads, and empties those holders again. Load goes through kNames by index, and Take decides
 * from the cache's list of missing files whether to report damage. A picture added here needs its
 * name in kNames, a line in Load and a line in Release.
 */
#include "app/system_pictures.h"

#include <algorithm>
#include <string>

#include "app/content_damage.h"
#include "data/cache.h"
#include "data/content_error.h"
#include "online/game_icon_log.h"
#include "platform/texture.h"
#include "render/gameplay_message.h"
#include "render/light_map_generator.h"
#include "ui/window.h"
#include "ui/window_base.h"
#include "ui/window_message.h"

namespace SystemPictures {

const std::array<const char*, 7> kNames = {GameplayMessage::kBalloonSkin,    Window::kWindowSkinName,
                                           Window_Base::kDigitStripName,     Game_IconLog::kIconSheetName,
                                           LightMapGenerator::kLightPicture, kBattlerShadow,
                                           Window_Message::kDimPicture};

std::shared_ptr<platform::Texture2D> battler_shadow;

namespace {

// The picture by name; one that failed to load is reported as damaged content.
std::shared_ptr<platform::Texture2D> Take(const char* name) {
  auto picture = RPG::Cache::System(name);
  const std::string path = std::string(RPG::Cache::kSystemFolder) + "/" + name;
  // Looked up after the System call above, so a failure of this very load is found too.
  const auto& missing = RPG::Cache::MissingFiles();
  if (std::find(missing.begin(), missing.end(), path) != missing.end())
    ContentDamage::Report(RPG::ContentError(path, "the picture is missing or does not read"));
  return picture;
}

}  // namespace

// The holder is chosen by position alone, so these indexes must follow the order of kNames.
void Load() {
  GameplayMessage::balloon_skin = Take(kNames[0]);
  Window::windowskin = Take(kNames[1]);
  Window_Base::digit_strip = Take(kNames[2]);
  Game_IconLog::icon_sheet = Take(kNames[3]);
  LightMapGenerator::set_light_picture(Take(kNames[4]));
  battler_shadow = Take(kNames[5]);
  Window_Message::dim_texture = Take(kNames[6]);
}

void Release() {
  GameplayMessage::balloon_skin.reset();
  Window::windowskin.reset();
  Window_Base::digit_strip.reset();
  Game_IconLog::icon_sheet.reset();
  LightMapGenerator::set_light_picture(nullptr);
  battler_shadow.reset();
  Window_Message::dim_texture.reset();
}

}  // namespace SystemPictures
