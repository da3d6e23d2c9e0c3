#pragma once
// The start-up screen of a content update, pushed above the loading scene: it runs the content
// updater every frame, shows the progress window and the updater's questions, and moves on to the
// loading scene once the run is over and no message is up. Accept or back during the full check
// of every file (after a start that did not complete) switches the rest of the check to the quick
// comparison with the local lists.
#include <cstdint>
#include <memory>

#include "ui/scene_startup_base.h"

class ContentUpdater;
class Window_DownloadInfo;

class Scene_ContentDownload : public Scene_StartupBase {
 public:
  Scene_ContentDownload();
  ~Scene_ContentDownload() override;

  // Registers the scene's factory: the pre-loading scene pushes it at start-up.
  static void RegisterScene();

  // Makes the updater and the windows; a second call keeps them.
  void start() override;
  void terminate() override;
  void post_start() override {}
  void Update() override;
  void UpdateLoadingStatus() override;
  void UpdateWindows();
  void post_draw() override;
  void GoToNextScene();

  std::unique_ptr<ContentUpdater> updater;
  std::unique_ptr<Window_DownloadInfo> info_window;
  int32_t frame_count = 0;
};
