// The community translation's beta language: its files are fetched from the translations container
// after a save is loaded, checked against their digests, and applied over the loaded texts.
#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>

#include "app/beta_languages.h"
#include "app/globals.h"
#include "app/vocab.h"
#include "data/actor.h"
#include "data/class.h"
#include "data/enemy.h"
#include "data/file_tools.h"
#include "data/state.h"
#include "data/usable_item.h"
#include "data/equip.h"
#include "map/game_message.h"
#include "menus/text_cache.h"
#include "online/azure_api.h"
#include "online/game_icon_log.h"
#include "online/md5.h"
#include "online/procedure.h"
#include "online/wire_protocol.h"
#include "state/game_sidequest.h"
#include "state/game_strings.h"
#include "ui/scene_loading.h"
#include "util/exception_support.h"
#include "util/file_manager.h"
#include "util/local_dictionary.h"
#include "util/task_support.h"
#include "util/zip_manager.h"

namespace beta_language {

// The translations are read by logged-in players, through the server's signature.
constexpr Azure::AuthMethod kSigned = Azure::AuthMethod::SharedKeyThroughServer;

// Guards the task pointer, which setupBetaLanguage and JoinBetaLanguage both replace.
std::mutex task_lock;
std::unique_ptr<Common::Task> task;

// Without a log the text is dropped. Plain news, such as the closing "applied", goes the same way
// as failures.
void Report(const std::string& text) {
  if (const auto log = Procedure::get_log()) log->error("beta language: " + text);
}

// Blocks until the callback of an asynchronous blob call has run, at most `limit`.
class Waiter {
 public:
  // The text is stored before done_ is set, both under the lock, so a woken Wait finds it
  // complete.
  void Done(std::string text) {
    std::lock_guard lock(mutex_);
    text_ = std::move(text);
    done_ = true;
    signal_.notify_all();
  }
  // Gives nullopt on a timeout. The predicate makes a Done that came before the call count at once
  // and sends a spurious wake-up back to waiting.
  std::optional<std::string> Wait(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    if (!signal_.wait_for(lock, limit, [this] { return done_; })) return std::nullopt;
    return text_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable signal_;
  bool done_ = false;
  std::string text_;
};

// Turns the stored bytes into a string unchanged, the form in which Fetch passes them to the MD5
// function.
std::string FileText(FileManager& files, const std::string& name) {
  const std::vector<uint8_t> bytes = files.getBytes(name);
  return std::string(bytes.begin(), bytes.end());
}

// Fetches one blob into the storage and keeps it only when its bytes match the stored digest.
bool Fetch(FileManager& files, const std::string& blob, const std::string& local) {
  const std::string container(Wire::kContainerTranslations);
  const auto limit = std::chrono::milliseconds(Scene_Loading::kBetaWaitMs);
  // Shared with the callback, so an answer that comes after the timeout still finds a live Waiter;
  // the same holds for the download below.
  auto digest = std::make_shared<Waiter>();
  Azure::AzureApi::blobHelper(kSigned).GetBlobPropertiesAsync(
      container, blob, "Content-MD5", [digest](const std::string& text) { digest->Done(text); });
  const std::optional<std::string> property = digest->Wait(limit);
  const std::string& prefix = Azure::AzureApi::PropertyPrefix();
  // A usable answer is the prefix followed by the digest. A timeout, any other text or the bare
  // prefix counts as no digest, and the blob is not downloaded.
  if (!property || !property->starts_with(prefix) || property->size() == prefix.size()) {
    Report("no digest for " + blob + "; not fetched");
    return false;
  }
  const std::string expected = property->substr(prefix.size());
  // The download goes to a name of its own, for example "items.dict.part", so an earlier good copy
  // stays readable until the new one has been checked.
  const std::string partial = local + Scene_Loading::kBetaPartSuffix;
  auto download = std::make_shared<Waiter>();
  Azure::AzureApi::getFileAsync(
      files, partial, container, blob, [download](const std::string& text) { download->Done(text); }, nullptr, kSigned);
  // With kBetaWaitMs at 20000 this waits up to 40 seconds.
  const std::optional<std::string> result = download->Wait(limit * 2);
  if (!result || result->starts_with(Azure::AzureApi::FailureMarker()) || !files.FileExists(partial)) {
    Report("could not fetch " + blob);
    files.DeleteFile(partial);
    return false;
  }
  // The file is read back from the storage, so the check covers what was really written. Both
  // sides are Base64 text, the form Content-MD5 uses.
  if (MD5::Base64Digest(FileText(files, partial)) != expected) {
    Report(blob + " does not match its digest; not applied");
    files.DeleteFile(partial);
    return false;
  }
  // Reached only with a matching digest; the earlier exits leave the existing local file
  // untouched.
  files.RenameFile(partial, local, true);
  return true;
}

// An empty result stands for no storage, no file or an unreadable one, and ApplyBetaLanguage skips
// that part. The clear drops entries read before a failure, so half a file is not applied.
Common::LocalDictionary Read(FileManager* files, const std::string& code, const char* file) {
  Common::LocalDictionary dictionary;
  const std::string name = Scene_Loading::BetaFilePath(code, file);
  if (!files || !files->FileExists(name)) return dictionary;
  try {
    files->readFromFile(name, dictionary);
  } catch (const std::exception& error) {
    Report(name + " cannot be read: " + error.what());
    dictionary.clear();
  }
  return dictionary;
}

// Looks each record up by kind and id: an item with id 12 is found under "item_12". Null slots are
// skipped, and a record without an entry keeps its loaded texts. Rows without columns are passed
// over too, so apply may read columns[0] unchecked.
template <class Record, class Apply>
void Localize(const Common::LocalDictionary& dictionary, std::vector<std::unique_ptr<Record>>& records,
              const std::string& kind, Apply apply) {
  for (auto& record : records) {
    if (!record) continue;
    const auto found = dictionary.find(kind + "_" + std::to_string(record->id));
    if (found != dictionary.end() && !found->second.empty()) apply(found->second, *record);
  }
}

// A row with one column empties the description, unlike the skill rows in ApplyBetaLanguage, where
// a missing column leaves the old text.
void NameAndDescription(const std::vector<std::string>& columns, RPG::BaseItem& item) {
  item.name = columns[0];
  item.description = columns.size() > 1 ? columns[1] : std::string();
}

// A copy of `base` with the entries of `over` put in its place.
std::shared_ptr<const Common::LocalDictionary> Overlay(const std::shared_ptr<const Common::LocalDictionary>& base,
                                                       const Common::LocalDictionary& over) {
  // The base is copied, not changed, so whoever still holds the old dictionary goes on reading it
  // intact. An entry in over replaces the whole row of its key; a null base gives just the entries
  // of over.
  auto merged = base ? std::make_shared<Common::LocalDictionary>(*base) : std::make_shared<Common::LocalDictionary>();
  for (const auto& [key, columns] : over) (*merged)[key] = columns;
  return merged;
}

}  // namespace beta_language

// For a code "xx" this accepts "xx/items.dict" or "xx" plus the archive suffix, and refuses
// "xx/../a", a name ending in a slash or one above kBetaMaxName characters.
bool Scene_Loading::IsBetaBlob(const std::string& name, const std::string& code) {
  if (!name.starts_with(code + "/") && name != code + std::string(Wire::kTranslationArchiveSuffix)) return false;
  // A name fit to become a local path: plain names below the language, nothing that climbs out.
  if (name.size() > kBetaMaxName || name.back() == '/' || name.find("..") != std::string::npos) return false;
  // Taking unsigned char matters: isalnum is undefined for the negative values a plain char can
  // hold. Spaces, colons and backslashes fail the test.
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == '/';
  });
}

// Gives "translations/xx/items.dict" for code "xx", the same place where setupBetaLanguageInternal
// stores the blob "xx/items.dict"; the two must stay in step.
std::string Scene_Loading::BetaFilePath(const std::string& code, const char* file) {
  return std::string(kBetaFolder) + "/" + code + "/" + file;
}

void Scene_Loading::setupBetaLanguage() {
  if (!Globals::game_strings || Globals::game_strings->get_beta_lang() == BetaLanguages::kNone) return;
  std::lock_guard lock(beta_language::task_lock);
  // One fetch at a time: a further save load during a running fetch starts no second one. A
  // finished task is replaced.
  if (beta_language::task && beta_language::task->status() == Common::Task::Status::Running) return;
  beta_language::task.reset();
  beta_language::task = std::make_unique<Common::Task>(Common::Task::Run([] { setupBetaLanguageInternal(); }));
  Common::ExceptionSupport::HandleExceptions(*beta_language::task);
}

// Waits with task_lock held, which works because the task's body does not take that lock. Only the
// fetch is waited for; the texts it queued are applied in a later update.
void Scene_Loading::JoinBetaLanguage() {
  std::lock_guard lock(beta_language::task_lock);
  if (beta_language::task) beta_language::task->Wait();
  beta_language::task.reset();
}

void Scene_Loading::setupBetaLanguageInternal() {
  using beta_language::Report;
  const std::string code = Globals::game_strings ? Globals::game_strings->get_beta_lang() : std::string();
  // An index of 0 is refused like an unknown code, so only entries after the first in the list
  // count as beta languages.
  if (code.empty() || BetaLanguages::IndexOf(code) <= 0) {
    Report("\"" + code + "\" is no beta language");
    return;
  }
  FileManager* files = RPG::FileTools::Saves.get();
  if (!files) return;
  const std::string container(Wire::kContainerTranslations);
  auto blobs = Azure::AzureApi::getBlobList(container, beta_language::kSigned);
  if (blobs.size() > kBetaMaxFiles) blobs.resize(kBetaMaxFiles);
  for (const auto& blob : blobs) {
    // Other languages' blobs are passed over silently. A name such as "xxy/items.dict" gets past
    // this test for "xx", but is then refused and logged by IsBetaBlob.
    if (!blob.name.starts_with(code)) continue;
    if (!IsBetaBlob(blob.name, code)) {
      Report("refused the file name \"" + blob.name + "\"");
      continue;
    }
    const std::string local = std::string(kBetaFolder) + "/" + blob.name;
    // A local file at least as new as the blob is current, equal times included, and costs no
    // download.
    if (files->FileExists(local) &&
        Azure::AzureApi::getFileTime(container, blob.name, beta_language::kSigned) <= files->GetLastWriteTime(local))
      continue;
    // A failed fetch gives up this blob only; the loop goes on with the others.
    if (!beta_language::Fetch(*files, blob.name, local)) continue;
    // Reached only after a new download, so an unchanged archive is not unpacked again. The
    // archive itself stays in the storage, where its time serves the next comparison.
    if (local.ends_with(Wire::kTranslationArchiveSuffix)) {
      // The archive's own top folder becomes the language's folder; the extraction refuses entries
      // that would leave it.
      try {
        if (RPG::FileTools::ZipSaves)
          RPG::FileTools::ZipSaves->extractFile(local, std::string(kBetaFolder) + "/" + code, {});
      } catch (const std::exception& error) {
        Report("could not unpack " + blob.name + ": " + error.what());
      }
    }
  }
  // Queued even when nothing new was fetched, since files from earlier runs must still go over the
  // loaded texts. The code is captured by value because this function has returned by the time the
  // call runs.
  Globals::RunOnNextUpdate([code] { ApplyBetaLanguage(code); });
}

// Treats each file on its own: a missing or empty one leaves its texts as they were, and the
// others still apply.
void Scene_Loading::ApplyBetaLanguage(const std::string& code) {
  using beta_language::Read;
  FileManager* files = RPG::FileTools::Saves.get();
  const Common::LocalDictionary items = Read(files, code, kBetaItemsFile);
  if (!items.empty()) {
    using beta_language::Localize;
    using beta_language::NameAndDescription;
    Localize(items, Globals::data_items, "item", NameAndDescription);
    Localize(items, Globals::data_armors, "armor", NameAndDescription);
    Localize(items, Globals::data_weapons, "weapon", NameAndDescription);
    Localize(items, Globals::data_skills, "skill", [](const std::vector<std::string>& columns, RPG::Skill& skill) {
      skill.name = columns[0];
      if (columns.size() > 1) skill.description = columns[1];
      if (columns.size() > 2) skill.text_3 = columns[2];
      if (columns.size() > 3) skill.text_4 = columns[3];
    });
    // The generic record parameter lets one lambda serve four record types; it needs no more than
    // a name member.
    const auto name_only = [](const std::vector<std::string>& columns, auto& record) { record.name = columns[0]; };
    Localize(items, Globals::data_actors, "actor", name_only);
    Localize(items, Globals::data_classes, "class", name_only);
    Localize(items, Globals::data_states, "state", name_only);
    Localize(items, Globals::data_enemies, "enemy", name_only);
    // Comes after the loops above, so that it works on the replaced names and descriptions.
    XNAPostProcessItems();
    if (Globals::game_strings) Globals::game_strings->load_from_item_dict(items);
  }
  const Common::LocalDictionary vocabulary = Read(files, code, kBetaVocabularyFile);
  if (!vocabulary.empty()) Vocab::set_vocab_dictionary(vocabulary);
  const Common::LocalDictionary texts = Read(files, code, kBetaTextsFile);
  if (!texts.empty()) {
    Globals::data_dictionary = beta_language::Overlay(Globals::data_dictionary, texts);
    // Held to the end of the block, so other holders of the lock see all the new event texts or
    // none. Keys that the file lacks keep their lines.
    std::lock_guard lock(Game_Message::texts_lock);
    for (const auto& [key, lines] : texts) Game_Message::event_texts[key] = lines;
  }
  const Common::LocalDictionary item_texts = Read(files, code, kBetaItemTextsFile);
  if (!item_texts.empty()) Globals::item_dictionary = beta_language::Overlay(Globals::item_dictionary, item_texts);
  const Common::LocalDictionary quests = Read(files, code, kBetaQuestsFile);
  if (!quests.empty()) Globals::quest_dictionary = beta_language::Overlay(Globals::quest_dictionary, quests);
  const Common::LocalDictionary help = Read(files, code, kBetaHelpFile);
  if (!help.empty()) ReadHelpPages(help);
  // Comes once every dictionary is in place, so that neither the cleared cache nor the message
  // code picks up texts about to be replaced.
  TextCache::Clear();
  Game_Message::localization_changed();
  beta_language::Report(code + " applied");
}
