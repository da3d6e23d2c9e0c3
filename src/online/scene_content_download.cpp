/*
 * Runs the content updater once per pass and hands the screen to the scene below when the sync
 * reports 100. start() makes the updater and the progress window and has to run before Update,
 * which relies on both. Progress and the full-check switch live in CloudSync's static state: this
 * scene reads the first and clears the second on a press.
 */
#include "online/scene_content_download.h"

#include "app/application_utilities.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "app/command.h"
#include "app/draw_context.h"
#include "app/my_sprite_batch.h"
#include "map/game_message.h"
#include "online/cloud_sync.h"
#include "online/content_updater.h"
#include "online/window_download_info.h"
#include "ui/scene_registry.h"
#include "ui/window_message.h"

using RUVev::CloudSync;

Scene_ContentDownload::Scene_ContentDownload() = default;

Scene_ContentDownload::~Scene_ContentDownload() = default;

void Scene_ContentDownload::RegisterScene() {
  SceneRegistry::set_factory(SceneRequest::ContentDownload, [] { return std::make_unique<Scene_ContentDownload>(); });
}

void Scene_ContentDownload::start() {
  if (!updater) updater = std::make_unique<ContentUpdater>();
  if (!info_window) {
    // The flag is static, so it is cleared right after this window is made, or windows made later
    // would see it too. The updater comes first because the window takes a pointer to it.
    Window::create_detached = true;
    info_window = std::make_unique<Window_DownloadInfo>(updater.get(), message_window.get());
    Window::create_detached = false;
  }
}

void Scene_ContentDownload::terminate() { Scene_StartupBase::terminate(); }

void Scene_ContentDownload::Update() {
  Scene_StartupBase::Update();
  // The message window is made on demand by the start-up base.
  info_window->message_window = message_window.get();
  // Goes back to 0 one short of the int32 maximum, so the addition never overflows.
  frame_count = frame_count == 2147483646 ? 0 : frame_count + 1;
  updater->Update();
  const bool message_shown = Globals::game_message && Globals::game_message->get_busy();
  // A finished run still waits here until the message on screen is closed.
  if (!message_shown && CloudSync::progress == 100) {
    ContentUpdater::RefreshUpdatedFiles();
    GoToNextScene();
    return;
  }
  UpdateLoadingStatus();
  UpdateWindows();
}

void Scene_ContentDownload::UpdateLoadingStatus() {
  if (message_window && message_window->visible) return;
  if (CloudSync::step != CloudSync::Checking || !CloudSync::verifyAllFiles || !Globals::input) return;
  if (Globals::input->click(Command::ACCEPT) || Globals::input->click(Command::BACK))
    CloudSync::verifyAllFiles = false;
}

void Scene_ContentDownload::UpdateWindows() {
  if (info_window) info_window->Update();
}

void Scene_ContentDownload::post_draw() {
  Scene_StartupBase::post_draw();
  if (!info_window || !info_window->visible || !Globals::sprite_batch || !Window::get_windowskin()) return;
  Globals::SpriteBatchBegin(DrawContext::Menu, platform::SpriteSortMode::FrontToBack);
  info_window->Draw();
  Globals::sprite_batch->End();
}

void Scene_ContentDownload::GoToNextScene() {
  ApplicationUtilities::set_ScreenDimEnabled(true);
  CloudSync::Join();
  Globals::scene_stack_pop_last();
  if (Scene_Base* below = Globals::get_scene()) below->start();
}
