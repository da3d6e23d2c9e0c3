// The virtual screen: its geometry for the back buffer, the render target it is drawn into, its
// presentation scaled and letterboxed onto the back buffer, and the drawing contexts.
#include <algorithm>

#include "app/application_utilities.h"
#include "app/globals.h"
#include "app/graphic_states.h"
#include "app/graphics_management.h"
#include "app/input_helper.h"
#include "app/my_sprite_batch.h"
#include "app/virtual_screen.h"
#include "data/preferences.h"
#include "data/rpg_map.h"
#include "data/texture_factory.h"
#include "map/game_battle.h"
#include "map/game_map.h"
#include "state/game_temp.h"
#include "platform/game.h"
#include "platform/texture.h"
#include "render/tilemap.h"
#include "ui/scene_base.h"
#include "ui/window.h"

using platform::Color;
using platform::Matrix;
using platform::Rectangle;

namespace Globals {

// Turns the back buffer's size into a screen of whole 32-pixel tiles and draws scenes through it.
// Initialize derives the size, scale, matrices and bars, and has to run again when the back buffer
// changes. Draw then sends the scene into render_target, and PresentBuffer scales that onto the
// back buffer; without render_to_target, the context matrices already carry the scaling. The
// geometry and textures live in the_screen, which the named references alias, and SpriteBatchBegin
// picks the matrix for each drawing context.
Color screen_tint = Color::White();
std::vector<Sprite*>& additive_sprites = *new std::vector<Sprite*>;

namespace {

constexpr int kTile = 32;
constexpr int kMenuWidth = 544;
constexpr int kMenuHeight = 416;

std::shared_ptr<platform::Texture2D> MakeTexture(int width, int height, const std::vector<Color>& pixels,
                                                 const std::string& name) {
  auto texture = RPG::TextureFactory::MakeTexture(*graphics_device, width, height, name);
  texture->SetData(pixels.data(), pixels.size());
  return texture;
}

// Dispose frees the texture even if another shared_ptr still holds it, so other holders are left
// with a disposed texture. An empty pointer is accepted.
void DisposeTexture(std::shared_ptr<platform::Texture2D>& texture) {
  if (texture) texture->Dispose();
  texture.reset();
}

Matrix Translation(int x, int y) { return Matrix::CreateTranslation(float(x), float(y), 0); }

}  // namespace

namespace {
VirtualScreen the_screen;
}  // namespace

VirtualScreen& screen() { return the_screen; }
int& max_rows = the_screen.max_rows;
int& max_columns = the_screen.max_columns;
int& screen_height = the_screen.screen_height;
int& screen_width = the_screen.screen_width;
platform::Point& screen_size = the_screen.screen_size;
platform::Viewport& viewport = the_screen.viewport;
Rectangle& safe_area = the_screen.safe_area;
bool& overscan = the_screen.overscan;
Rectangle& present_rect = the_screen.present_rect;
Rectangle& screen_rect = the_screen.screen_rect;
std::vector<Rectangle>& letterbox = the_screen.letterbox;
Matrix& map_matrix = the_screen.map_matrix;
Matrix& menu_matrix = the_screen.menu_matrix;
Matrix& present_matrix = the_screen.present_matrix;
Matrix& context1_matrix = the_screen.context1_matrix;
Matrix& context0_matrix = the_screen.context0_matrix;
Matrix& input_matrix = the_screen.input_matrix;
std::shared_ptr<platform::RenderTarget2D>& render_target = the_screen.render_target;
bool& render_to_target = the_screen.render_to_target;
bool& skip_same_size_target = the_screen.skip_same_size_target;
std::shared_ptr<platform::Texture2D>& screenTex = the_screen.screenTex;
DrawContext& draw_context = the_screen.draw_context;
std::shared_ptr<platform::Texture2D>& white_texture = the_screen.white_texture;
std::shared_ptr<platform::Texture2D>& gradient_texture = the_screen.gradient_texture;
bool& fill_textures_ready = the_screen.fill_textures_ready;
std::shared_ptr<platform::Texture2D>& black_texture = the_screen.black_texture;
std::shared_ptr<platform::Texture2D>& shadow_texture = the_screen.shadow_texture;

void ResetScreen() {
  // Assigning into the same object keeps the references above valid. The old textures and target
  // are only released here, not disposed, and screen_tint needs its own reset because it lives
  // outside the struct.
  the_screen = VirtualScreen();
  screen_tint = platform::Color::White();
}


void Initialize(bool rebuild) {
  const int back_width = graphics_device->BackBufferWidth();
  const int back_height = graphics_device->BackBufferHeight();
  // A minimised window has no area: keep the last geometry.
  if (back_width < 1 || back_height < 1) return;
  if (!fill_textures_ready) GraphicHelper_initialize();

  viewport = {0, 0, back_width, back_height};
  if (overscan) {
    const float percent = RPG::Preferences::get_overscanSizePercent();
    // At 5 percent, a 1280x720 back buffer gets margins of 64 and 36, which leaves a safe area of
    // 1152x648.
    const int mx = static_cast<int>(float(viewport.Width) * percent / 100);
    const int my = static_cast<int>(float(viewport.Height) * percent / 100);
    safe_area = {mx, my, viewport.Width - 2 * mx, viewport.Height - 2 * my};
  } else {
    safe_area = viewport.Bounds();
  }

  // The width ratio of the safe area scales both sides, so W and H keep the back buffer's
  // proportions.
  const float r = float(safe_area.Width) / float(viewport.Width);
  const int W = static_cast<int>(r * float(back_width));
  const int H = static_cast<int>(r * float(back_height));
  const float aspect = float(W) / float(H);
  // Rows come first and columns follow from the aspect ratio, both cut to whole tiles. If the
  // maxima allow it, 1280x720 gives 22 rows and 39 columns, a screen of 1248x704.
  int rows = std::min(H / kTile, max_rows);
  int columns = std::min(static_cast<int>(aspect * float(rows)), max_columns);
  const float P = float(rows * kTile) / float(kMenuHeight);
  const float V = float(columns * kTile) / float(kMenuWidth);
  if (!(P >= 1 && V >= 1)) {
    // Smaller than the menu area: keep a whole menu area and let the presentation scale it down.
    if (P >= V) {
      rows = std::min(static_cast<int>(P * 516 / V * 0.03125), max_rows);
      columns = kMenuWidth / kTile;
    } else {
      // The height is the tighter side here, so the rows are fixed at 13 and the columns widen to
      // match. For 800x320, P is 0.77 and V 1.47: 800 / 0.77 / 32 gives 32 columns if max_columns
      // allows, a screen of 1024x416.
      columns = std::min(static_cast<int>(V * 544 / P * 0.03125), max_columns);
      rows = kMenuHeight / kTile;
    }
  }
  screen_height = rows * kTile;
  screen_width = columns * kTile;
  screen_size = {screen_width, screen_height};

  // The smaller of the two ratios lets both sides fit without distortion. For a 1248x704 screen on
  // 1280x720 it is 1.0227, from the height, so the picture is 1276 wide with left at 2 and top at
  // 0.
  float s = float(W) / float(screen_width);
  s = std::min(s, float(H) / float(screen_height));
  const int present_width = static_cast<int>(s * float(screen_width));
  const int present_height = static_cast<int>(s * float(screen_height));
  const int left = std::max((back_width - present_width) / 2, 0);
  const int top = std::max((back_height - present_height) / 2, 0);
  present_rect = {left, top, present_width, present_height};
  screen_rect = {0, 0, screen_width, screen_height};

  // The target takes its size from screen_width and screen_height, so they must be set before this
  // call.
  BuildRenderTarget(rebuild);

  const bool in_battle = game_temp && game_temp->get_in_battle();
  // The map size is clamped to the screen size, so it too must be read after that is set. A
  // 640x480 map on a 1248x704 screen is shifted by 304 and 112; a larger map is not shifted.
  const platform::Point map_size = in_battle ? getBattleSize() : getMapSize();
  map_matrix = Translation((screen_width - map_size.X) / 2, (screen_height - map_size.Y) / 2);
  menu_matrix = Translation((screen_width - kMenuWidth) / 2, (screen_height - kMenuHeight) / 2);
  // Scaling comes before the shift because left and top are already in back buffer pixels.
  present_matrix = Matrix::CreateScale(s, s, 1) * Translation(left, top);

  letterbox.clear();
  if (left > 0) {
    letterbox.emplace_back(0, 0, left, viewport.Height);
    letterbox.emplace_back(viewport.Width - left, 0, left, viewport.Height);
  }
  if (top > 0) {
    letterbox.emplace_back(0, 0, viewport.Width, top);
    letterbox.emplace_back(0, viewport.Height - top, viewport.Width, top);
  }

  // With a target, PresentBuffer applies present_matrix later to the whole picture. Without one,
  // each context must include it, or the scene would land unscaled in the corner.
  if (render_to_target) {
    context1_matrix = map_matrix;
    context0_matrix = menu_matrix;
  } else {
    context1_matrix = map_matrix * present_matrix;
    context0_matrix = menu_matrix * present_matrix;
  }
  // Takes a back buffer position to menu coordinates, so present_matrix belongs here whether or
  // not a target is used. On the 1280x720 example, about (362, 147) maps to the menu's (0, 0).
  input_matrix = Matrix::Invert(menu_matrix * present_matrix);

  RPG::Preferences::set_baseInputScale(ApplicationUtilities::GetInputScale(screen_size));
  if (input) input->InitializeIcons();
  initialized = true;
}

// With rebuild false, a live target is kept whatever its size, and only an absent or disposed one
// is made. A changed screen size therefore needs rebuild true.
void BuildRenderTarget(bool rebuild) {
  if (rebuild) {
    // Every target sized by the screen goes with it; the tile map and the windows make theirs
    // again before they next draw from them.
    TileMap2D::InvalidateRTs();
    Window::RemakeGradient(true);
    if (render_target) render_target->Dispose();
    render_target.reset();
    DisposeTexture(screenTex);
    GraphicHelper_initialize();
  }
  if (CreateRenderTargetCheck())
    render_target = RPG::TextureFactory::MakeRenderTarget(*graphics_device, screen_width, screen_height, "screen");
}

bool CreateRenderTargetCheck() {
  const bool same_size = screen_width == graphics_device->BackBufferWidth() &&
                         screen_height == graphics_device->BackBufferHeight();
  // A target is made only if wanted and no live one exists. With skip_same_size_target set, a
  // screen as large as the back buffer goes without.
  return render_to_target && (!render_target || render_target->IsDisposed()) && !(skip_same_size_target && same_size);
}

void Draw() {
  if (Scene_Base* scene = get_scene()) {
    // A disposed target is replaced before it is bound; passing false keeps everything else that a
    // rebuild would discard.
    if (render_target && render_target->IsDisposed()) Initialize(false);
    graphics->SetRenderTarget(render_target.get());
    // Runs before the clear, so whatever it leaves in this target is wiped.
    scene->pre_draw();
    // Every frame starts from black, in the game's own target as on the back buffer: a scene with
    // no picture of the map behind it (the background snapshot off) covers only part of the
    // screen, and what the frames before left there (a sliding window, a replaced text) would
    // stay as a trail. Without a target the scene draws straight onto the back buffer, overlays
    // included.
    graphics_device->Clear(Color::Black());
    scene->draw();
    // With a target, PresentBuffer calls post_draw instead, so the overlays are drawn once either
    // way.
    if (!render_target) post_draw();
  } else {
    graphics->SetRenderTarget(nullptr);
    graphics_device->Clear(Color::Black());
  }
  if (render_target) PresentBuffer();
  if (letterbox.empty()) return;
  // The bars are laid out in back buffer pixels, hence the Screen context. They come last and
  // cover whatever reached past the picture's edges.
  SpriteBatchBegin(DrawContext::Screen, platform::SpriteSortMode::Deferred, platform::BlendState::Opaque());
  for (const Rectangle& bar : letterbox) sprite_batch->Draw(black_texture.get(), bar, Color::Black());
  sprite_batch->End();
}

void PresentBuffer() {
  if (!get_scene()) return;
  // The overlays must be drawn while the target is still bound, so that they are scaled together
  // with the scene.
  post_draw();
  graphics->SetRenderTarget(nullptr);
  graphics_device->Clear(Color::Black());
  // Begins the batch directly because it needs the clamping sampler and present_matrix;
  // draw_context stays as it was.
  sprite_batch->Begin(platform::SpriteSortMode::Deferred, platform::BlendState::Opaque(), renderBufferSampling(),
                      platform::DepthStencilState::None(), platform::RasterizerState::CullNone(), present_matrix);
  sprite_batch->Draw(render_target.get(), platform::Vector2(), Color::White());
  sprite_batch->End();
}

const Matrix& context_matrix(DrawContext context) {
  static const Matrix identity;
  switch (context) {
    case DrawContext::Menu:
      return context0_matrix;
    case DrawContext::Map:
      return context1_matrix;
    default:
      return identity;
  }
}

void SpriteBatchBegin(DrawContext context, platform::SpriteSortMode sort) {
  SpriteBatchBegin(context, sort, platform::BlendState::AlphaBlend());
}

void SpriteBatchBegin(DrawContext context, platform::SpriteSortMode sort, const platform::BlendState& blend) {
  // Remembered so that SpriteBatchContinue can reopen a batch with the same matrix.
  draw_context = context;
  sprite_batch->Begin(sort, blend, GraphicStates::sampler, platform::DepthStencilState::None(),
                      platform::RasterizerState::CullNone(), context_matrix(context));
}

// Sort mode and blend state are fixed for a whole batch, so changing them means ending it and
// beginning another. A batch must already be open.
void SpriteBatchContinue(platform::SpriteSortMode sort, const platform::BlendState& blend) {
  sprite_batch->End();
  SpriteBatchBegin(draw_context, sort, blend);
}

void SpriteBatchString(std::string_view text, platform::Vector2 position) {
  if (!fonts.empty()) sprite_batch->DrawString(fonts.front().get(), text, position, Color::White());
}

// The virtual screen is presented without wrapping: a wrapping sampler would blend the opposite
// edge into the border pixels when the picture is scaled.
const platform::SamplerState& renderBufferSampling() {
  static const platform::SamplerState clamp = platform::SamplerState::LinearClamp();
  return clamp;
}

const platform::SamplerState& menuSampling() { return GraphicStates::sampler; }

const platform::SamplerState& mapSampling() { return GraphicStates::sampler; }

const platform::SamplerState& defaultSampling() { return GraphicStates::sampler; }

void GraphicHelper_initialize() {
  DisposeTexture(white_texture);
  DisposeTexture(gradient_texture);
  white_texture = MakeTexture(1, 1, {Color::White()}, "white");
  std::vector<Color> ramp;
  for (int i = 0; i < 8; ++i) {
    const float v = float(i) / 8;
    // All four channels rise together, as premultiplied alpha blending expects. The steps run from
    // 0 to 7/8, so the last texel is not fully opaque.
    ramp.push_back(Color::FromFloats(v, v, v, v));
  }
  gradient_texture = MakeTexture(8, 1, ramp, "gradient");
  fill_textures_ready = true;
}

void GraphicHelper_InvalidateRTs() { GraphicHelper_initialize(); }

void GraphicHelper_fill_rect(const Rectangle& rect, Color colour, float depth) {
  // Outside an open batch the call does nothing; it does not begin one itself.
  if (!sprite_batch || !sprite_batch->drawing()) return;
  sprite_batch->Draw(white_texture.get(), rect, std::nullopt, colour, 0, platform::Vector2(),
                     platform::SpriteEffects_None, depth);
}

// Lays down colour1 in full, then colour2 through the ramp, so the fill shifts from colour1 on the
// left towards colour2 on the right.
void GraphicHelper_gradient_fill_rect(const Rectangle& rect, Color colour1, Color colour2, float depth) {
  GraphicHelper_fill_rect(rect, colour1, depth);
  if (!sprite_batch || !sprite_batch->drawing()) return;
  sprite_batch->Draw(gradient_texture.get(), rect, std::nullopt, colour2, 0, platform::Vector2(),
                     platform::SpriteEffects_None, depth);
}

namespace {

// The screen as far as the back buffer reaches: the view before any map exists.
platform::Point ScreenView() {
  if (!graphics_device) return {screen_width, screen_height};
  return {std::min(graphics_device->BackBufferWidth(), screen_width),
          std::min(graphics_device->BackBufferHeight(), screen_height)};
}

// The part of the screen a map set fills; the whole view before any map is loaded.
platform::Point MapSetSize(const Game_Set* set) {
  const RPG::Map* map = set ? set->get_map() : nullptr;
  if (!map) return ScreenView();
  // A map narrower or lower than the screen is shown whole, centred by map_matrix.
  const int width = map->width > 0 ? map->width * kTile : kMenuWidth;
  const int height = map->height > 0 ? map->height * kTile : kMenuHeight;
  // A map of 50 by 10 tiles on a 1248x704 screen yields 1248x320: clamped in width, its own size
  // in height.
  return {std::min(screen_width, width), std::min(screen_height, height)};
}

}  // namespace

platform::Point getMapSize() { return MapSetSize(game_map.get()); }

platform::Point getBattleSize() { return MapSetSize(game_battle.get()); }

const std::shared_ptr<platform::Texture2D>& get_screenTex() { return screenTex; }

// The previous texture is released but not disposed; only a rebuild in BuildRenderTarget disposes
// the one held here.
void set_screenTex(std::shared_ptr<platform::Texture2D> texture) { screenTex = std::move(texture); }

void goWindowed() {
  graphics_device->Clear(Color::Black());
  Initialize(false);
}

}  // namespace Globals
