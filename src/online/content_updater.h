#pragma once
// The game side of a content update: configures and starts a run of RUVev::CloudSync, asks before
// a download of more than 1 MiB, turns the run's error flags into messages with try-again,
// clean-up-and-try-again and quit choices, and drops the updated files from the resource cache
// once the run is over. Driven every frame by the start-up download scene, or during play by
// RefreshVersion's task, which steps it every frame. Game thread; the run works on the
// synchroniser's thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ContentUpdater {
 public:
  // Fixed names of a run.
  static constexpr const char* kContentFolder = "";
  static constexpr const char* kListFolder = "vlists";
  static constexpr const char* kContentSet = "main";
  // By the configured endpoint index 0, 1, 2.
  static constexpr const char* kChannels[3] = {"", "beta", "dev"};
  static constexpr int32_t kWrapWidth = 416;
  static constexpr int32_t kMessagePosition = 4;
  static constexpr int64_t kMiB = 1024 * 1024;
  // The resource-cache folder of the game database files.
  static constexpr const char* kDatabaseFolder = "data";

  static const std::vector<int>& platform_ids();
  // The channel of the configured endpoint index; std::out_of_range for another index.
  static const char* ChannelOf(int32_t endpoint_index);

  void Update();
  void startRequest();
  void UpdateUserConsentRequest();
  void ShowConsentMessage1();
  void ShowConsentMessage2();
  void UpdateErrorState();
  // Appends the choices to the current message; when its text fills the box, the choices come in a
  // box of their own once the player has read the text. More choices than a box holds throw
  // std::length_error: a question is never left without its answers.
  void setup_choices(const std::vector<std::string>& choices, const std::vector<std::function<void()>>& actions,
                     int32_t cancel_type);

  void onConsentGiven();
  void onConsentForbidden();
  // After a failed download: the game goes on with the content it has.
  void onPlayInstalled();
  void onTryAgain();
  void onCleanupTryAgain();
  // Ends the game.
  void onShutDown();

  // Drops the updated files from the resource cache; the number of game database files among them.
  static int RefreshUpdatedFiles();
  // The in-play update run; does nothing unless the map scene is current. A run that finds files
  // to fetch freezes the game (which saves it) and restarts it from that save once they are in;
  // the network scheduler rests meanwhile.
  static void RefreshVersion();

  // The wait before the run a try again asks for: none the first time, then doubling to a minute,
  // so a fault the store keeps repeating is not fetched again and again.
  static int32_t RetryDelaySeconds(int32_t retries);
  // Try-agains asked for in this updater's life.
  int32_t retries = 0;
  // The next run waits until then.
  std::chrono::steady_clock::time_point retry_at{};

  bool started = false;
  int32_t error_state = 0;
  int32_t consent_state = 0;
  // Set by the Quit choice: no further dialogue is shown.
  bool shut_down = false;

 private:
  struct Choices {
    std::vector<std::string> texts;
    std::vector<std::function<void()>> actions;
    int32_t cancel_type = 0;
  };
  static void AddWrapped(const std::string& text);
  // Shows the choices kept for a box of their own once the text before them is closed.
  void ShowPendingChoices();
  std::optional<Choices> pending_choices_;
};
