#pragma once
// The game's log: lines in binary mode on the save storage, shown by the log scene. Failures of
// saving, of the options file and of background work go here.
//
// It also shows small status icons in a row along the top-left corner of the map view: the
// autosave, the mail waiting, and the start, success and failure of online steps. An icon slides in
// from above in 0.2 s, stays (3 s, a given time, or until its operation reports back) and slides out
// in 0.2 s. Icons of an operation are keyed by its owner and step ids. Any thread may add or change
// icons; the frame loop advances them every update and draws them after the scene.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "util/log.h"

class FileManager;
namespace platform {
class Texture2D;
}

class Game_IconLog : public Common::Log {
 public:
  // The log file's name on the save storage.
  static constexpr const char* kFileName = "game.log";
  // The status icon sheet among the system pictures, loaded at start-up; nothing is drawn while
  // it is missing. Cells of 24 x 24, five to a row.
  static constexpr const char* kIconSheetName = "status_icons";
  static constexpr int32_t kIconSize = 24;
  static constexpr int32_t kSheetColumns = 5;
  static std::shared_ptr<platform::Texture2D> icon_sheet;

  // The pictures of the sheet. A step's start icon waits for its result; so does the mail icon,
  // until the mailbox ends it.
  enum Icon : int32_t {
    kNone = 0,
    kOnline = 1,
    kLoginFailed = 2,
    kAutosave = 3,
    kMail = 4,
    kDownloading = 5,
    kUploading = 6,
    kDownloadFailed = 7,
    kUploadFailed = 8,
    kDone = 9,
  };
  // The identity of an icon that belongs to no operation, and of the mail icon.
  static constexpr int32_t kFreeId = -2;
  static constexpr int32_t kMailId = -3;

  // Times in seconds.
  static constexpr float kFadeTime = 0.2f;
  static constexpr float kStayTime = 3.0f;

  class IconNotification {
   public:
    IconNotification(int32_t icon_, int32_t owner_id_, int32_t step_id_, bool counting_);
    // One advance by dt seconds: the slide-in, then the stay (only while counting), then the
    // slide-out.
    void Update(float dt);
    // Its vertical offset: -24 (above the screen) to 0 (fully shown).
    float y() const;
    bool finished() const { return fade_out <= 0; }

    int32_t icon;
    int32_t owner_id;
    int32_t step_id;
    float fade_in = kFadeTime;
    float fade_out = kFadeTime;
    float stay = kStayTime;
    bool counting;
  };

  // Keeps the storage alive for as long as the log lives.
  Game_IconLog(std::shared_ptr<FileManager> storage, std::string name, bool binary_mode);

  // A line of an online procedure's steps.
  void proc(const std::string& text) { log(text, Category::Proc); }

  // Once, while content loads.
  void Init() { initialised = true; }
  bool initialised = false;

  // An icon of no operation, shown for `seconds`.
  void Add_IconNotification(int32_t icon, float seconds);
  // Shows, changes or ends (icon 0) the icon of an operation. A changed icon keeps its timers, so
  // one already in place only changes picture; after the waiting mail icon it waits on.
  void Process_IconNotification(int32_t icon, int32_t owner_id, int32_t step_id);
  // One frame: 1 / the frame rate of the hub's graphics (nothing without them).
  void Update();
  // Advances every icon by dt seconds and drops those that have slid out.
  void Advance(float dt);
  // Draws the icons in the top-left corner, 24 pixels apart in the order they came, in a row whose
  // top is `top` (the screen's top unless the scene has a header there).
  void Draw(int32_t top = 0);

  // A copy of the icons on screen (tests, and what Draw walks).
  std::vector<IconNotification> notifications_snapshot() const;

 private:
  std::shared_ptr<FileManager> storage_;
  mutable std::mutex notifications_lock_;
  std::vector<IconNotification> notifications_;
};
