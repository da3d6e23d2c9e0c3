// Loading of the hub's services and shared content at start-up.
#include <array>
#include <chrono>
#include <stdexcept>
#include <typeinfo>

#include "app/game_options.h"
#include "app/globals.h"
#include "app/vocab.h"
#include "data/cache.h"
#include "app/graphics_management.h"
#include "app/input_helper.h"
#include "app/my_sprite_batch.h"
#include "app/system_pictures.h"
#include "data/date_time.h"
#include "data/game_services.h"
#include "data/sound_manager.h"
#include "data/my_content_manager.h"
#include "data/rpg_map.h"
#include "data/texture_factory.h"
#include "online/game_icon_log.h"
#include "platform/texture.h"
#include "util/clock.h"
#include "util/random.h"

namespace Globals {

namespace {

// The last font of the options' table is the font of every language that draws with its own faces.
constexpr size_t kOwnFontIndex = std::tuple_size_v<decltype(Game_Options::font_names)> - 1;
// The number fonts of the floating gameplay messages, by font index: hp gained, hp lost, mp
// gained, mp lost, gold, then the first four again for critical hits.
constexpr std::array<const char*, 9> kMessageFontNames = {
    "numbers_hp_gain",     "numbers_hp_loss",     "numbers_mp_gain",     "numbers_mp_loss",    "numbers_gold",
    "numbers_hp_gain_big", "numbers_hp_loss_big", "numbers_mp_gain_big", "numbers_mp_loss_big"};

// Ticks of 100 ns from 0001-01-01 to 1970-01-01, and seconds to 2014-07-03 from there.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr int64_t kEpoch2014Seconds =
    std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::sys_days{std::chrono::year{2014} / std::chrono::July / 3}.time_since_epoch())
        .count();

bool ClockSet() { return Common::Time::systemClock().now().utc != std::chrono::system_clock::time_point{}; }

int32_t LocalMillisecond() {
  return static_cast<int32_t>(Common::Time::systemClock().now().Ticks() / 10'000 % 1000);
}

std::shared_ptr<platform::Texture2D> SolidTexture(platform::Color colour, const std::string& name) {
  auto texture = RPG::TextureFactory::MakeTexture(*graphics_device, 1, 1, name);
  texture->SetData(&colour, 1);
  return texture;
}

}  // namespace

void LoadContentSoft(int stage, const RPG::GameServices& services) {
  if (stage == 0) {
    graphics_device = services.graphics_device;
    graphics_device_manager = services.graphics_device_manager;
    sprite_batch = &dynamic_cast<MySpriteBatch&>(*services.sprite_batch);
    content = &dynamic_cast<RPG::MyContentManager&>(*services.content);
    if (!game_options) game_options = std::make_shared<Game_Options>();
    RPG::Cache::initialize(services, sprite_batch);
    input = std::make_shared<InputHelper>();
    graphics = std::make_shared<GraphicsManagement>(graphics_device);
    CreateBlack();
    return;
  }
  sound_manager = std::make_shared<RPG::SoundManager>();
  if (game_options) game_options->applyVolumes();
  LoadFont(false);
  if (!ClockSet()) throw std::logic_error("the clock has not been read yet");
  random = std::make_unique<Random>(LocalMillisecond());
  presentation_random = std::make_unique<Random>(LocalMillisecond());
  random_percent = static_cast<float>(random->NextDouble() * 100);
  LoadInitialTextures();
  shadow_texture = SolidTexture(platform::Color(0, 0, 0, 164), "shadow");
  if (turn_reduction.empty()) CreateTurnReductionVector();
  if (game_log) game_log->Init();
  content_loaded = true;
}

void LoadInitialTextures() {
  // The packaged fonts, whatever content updates brought.
  content->set_prioritize_local(true);
  for (size_t i = 0; i < font_table.size(); ++i) font_table[i] = RPG::Cache::Font(kMessageFontNames[i]);
  content->set_prioritize_local(false);
  SystemPictures::Load();
  if (input) input->LoadContent();
}

void LoadFont(bool force) {
  // The options choose the font, except for the language that draws with its own faces. A font
  // index outside the table (a damaged save) falls back to that font.
  size_t index = kOwnFontIndex;
  if (game_options && Vocab::get_lang() != Vocab::kOwnFontsLanguage) {
    const auto chosen = static_cast<size_t>(game_options->get_FontIndex());
    if (chosen < Game_Options::font_names.size()) index = chosen;
  }
  const std::string name = std::string(Game_Options::font_names[index]) + Vocab::get_Font_Suffix();
  if (!force && !font_name.empty() && font_name == name) return;
  fonts.clear();
  fonts.push_back(RPG::Cache::Font(name));
  font_name = name;
}

bool force_map_reload = false;

void LoadMap(int32_t map_id, std::unique_ptr<RPG::Map>& map) {
  map = RPG::Cache::Map(map_id);
  force_map_reload = false;
}

void CreateBlack() { black_texture = SolidTexture(platform::Color::Black(), "black"); }

void CreateTurnReductionVector() {
  std::vector<int32_t> values(255);
  int32_t value = -5;
  size_t step = 0;
  int32_t threshold = turn_reduction_steps[0];
  for (int32_t j = 0; j < 255; ++j) {
    if (j == threshold) {
      ++value;
      if (++step >= turn_reduction_steps.size()) throw std::out_of_range("the turn reduction steps run out");
      threshold += turn_reduction_steps[step];
    }
    values[size_t(j)] = value;
  }
  turn_reduction = std::move(values);
}

int32_t getTotalTimeSeconds() {
  if (!ClockSet()) throw std::logic_error("the clock has not been read yet");
  const int64_t start = kUnixEpochTicks + kEpoch2014Seconds * RPG::DateTime::kTicksPerSecond;
  const int64_t elapsed = Common::Time::systemClock().now().Ticks() - start;
  return static_cast<int32_t>(elapsed / RPG::DateTime::kTicksPerSecond);
}

}  // namespace Globals
