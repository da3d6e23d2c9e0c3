// The cloud-save procedures (upload, download, the time of the stored copy), the support upload and the new-game-plus
// carry-over.
#include <sstream>
#include <stdexcept>
#include <utility>

#include "app/globals.h"
#include "data/account_preferences.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "data/usable_item.h"
#include "online/azure_api.h"
#include "online/proc_factory.h"
#include "online/proc_steps.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "state/game_patches.h"
#include "state/game_switches.h"
#include "state/save_load_utilities.h"
#include "ui/messages_manager.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/file_manager.h"
#include "util/memory_stream.h"
#include "util/zip_manager.h"

namespace proc_cloud_save {

using Data = std::shared_ptr<ProcedureData>;
using Node = Procedure::NodeType;

using proc_steps::Check;
using proc_steps::Connect;
using proc_steps::Make;
using proc_steps::Text;

// The database item of an id, null when the database has none.
const RPG::BaseItem* Item(int32_t id) {
  // Ids count from 1 and the list from 0: with ten entries, id 1 reads index 0, id 10 reads index
  // 9, and 0 or 11 give null. Testing for less than 1 first keeps a negative id out of the
  // unsigned cast.
  if (id < 1 || static_cast<size_t>(id) > Globals::data_items.size()) return nullptr;
  return Globals::data_items[static_cast<size_t>(id) - 1].get();
}

// Splits at spaces, dropping empty fields.
std::vector<std::string> Fields(const std::string& text) {
  // Extraction splits at tabs and line ends too, so a closing newline does not stick to the last
  // field. Empty or blank text gives an empty list, which callers must test before using the first
  // field.
  std::vector<std::string> fields;
  std::istringstream in(text);
  for (std::string field; in >> field;) fields.push_back(field);
  return fields;
}

}  // namespace proc_cloud_save

// ---- Builders ----

std::shared_ptr<Procedure> ProcFactory::Save_Upload_Proc(const std::string& file, ProcedureCallback callback) {
  auto procedure = proc_cloud_save::Make("save upload", std::move(callback));
  procedure->data->set(kUploadFile, file);
  // The time is recorded after the send, so the record does not run ahead of the stored copy.
  // Update_Savetime needs kCloudSaveSlot and kCloudSaveDigest in the data by then and fails
  // without them.
  proc_cloud_save::Connect(*procedure)
      .add_step(&Save_Send, proc_cloud_save::Node::upload)
      .add_step(&Update_Savetime, proc_cloud_save::Node::none);
  return procedure;
}

std::shared_ptr<Procedure> ProcFactory::Save_Download_Proc(ProcedureCallback callback) {
  auto procedure = proc_cloud_save::Make("save download", std::move(callback));
  proc_cloud_save::Connect(*procedure).add_step(&Save_GetLast, proc_cloud_save::Node::download);
  return procedure;
}

std::shared_ptr<Procedure> ProcFactory::Save_Time_Proc(const std::string& user, const std::string& password,
                                                       const std::string& slot, ProcedureCallback callback) {
  auto procedure = proc_cloud_save::Make("save time", std::move(callback));
  // The account and slot come from the caller, so the query is not tied to the account now in
  // play.
  procedure->data->set(kUserName, user);
  procedure->data->set(kPassword, password);
  procedure->data->set(kCloudSaveSlot, slot);
  // Two halves of one query: the first step sends it and the second parses the answer from
  // kReplyText. A step placed between them must not replace that text.
  proc_cloud_save::Connect(*procedure)
      .add_step(&Save_GetLastTime_New, proc_cloud_save::Node::none)
      .add_step(&Save_GetLastTime_Old, proc_cloud_save::Node::none);
  return procedure;
}

std::shared_ptr<Procedure> ProcFactory::Save_Support_Proc(const std::string& code, ProcedureCallback callback) {
  auto procedure = proc_cloud_save::Make("support upload", std::move(callback));
  procedure->data->set(kSupportCode, code);
  proc_cloud_save::Connect(*procedure).add_step(&Save_SupportSend, proc_cloud_save::Node::upload);
  return procedure;
}

Procedure& ProcFactory::add_NewGamePlus_step(Procedure& procedure, PlusMode_Data blob) {
  // The blob is moved into the data and so lives as long as the procedure's data; Save_NewGamePlus
  // reads it from there.
  procedure.data->set(kPlusModeData, std::move(blob));
  procedure.add_step(&Save_NewGamePlus, "new game plus", proc_cloud_save::Node::none);
  // The step replaces the running game's state, so it has to run on the game thread. The node is
  // looked up by the name given one line above, and the two texts must stay equal.
  procedure.getNode("new game plus")->run_mode = Procedure::ProcedureNode::kGameThread;
  return procedure;
}

// ---- Steps ----

void ProcFactory::Save_Send(const proc_cloud_save::Data& data, ProcedureNodeCallback done) {
  const std::string file = proc_cloud_save::Text(data, kUploadFile);
  try {
    // The callback is copied, not moved, because the catch below still needs it. That catch covers
    // what is thrown before SendSave returns; a failure reported later arrives through the reply
    // check.
    RUVev::WebServices::SendSave(LoadSaveUtilities::saves(), file, proc_cloud_save::Check(data, done));
  } catch (const std::exception& error) {
    controllaErroreContinua(std::string(Wire::kFailure) + "the save " + file + " cannot be read: " + error.what(), data,
                            done);
  }
}

void ProcFactory::Update_Savetime(const proc_cloud_save::Data& data, ProcedureNodeCallback done) {
  const auto slot = data->get<std::string>(kCloudSaveSlot);
  const auto digest = data->get<std::string>(kCloudSaveDigest);
  // Tests for presence, not content: an empty string that has been set passes. Stopping here keeps
  // an incomplete record from being sent.
  if (!slot || !digest) {
    controllaErroreContinua(std::string(Wire::kFailure) + "no slot or digest to record", data, done);
    return;
  }
  RUVev::WebServices::RecordSaveTime(*slot, *digest, proc_cloud_save::Check(data, done));
}

void ProcFactory::Save_GetLast(const proc_cloud_save::Data& data, ProcedureNodeCallback done) {
  RUVev::WebServices::GetLastSave(LoadSaveUtilities::saves(), [data, done](const std::string& reply) {
    // The server's own file storage answers a missing save with its "missing" text as the file.
    std::string text = reply;
    const std::string file = RUVev::WebServices::kSaveDownloadFile;
    const size_t marker = Wire::kNotFound.size();
    // The size limit keeps a real save from being read back into memory just to look for the
    // marker: a file of 63 bytes is examined, one of 64 is not.
    if (reply.starts_with(Wire::kSuccess) && LoadSaveUtilities::saves().FileExists(file) &&
        LoadSaveUtilities::saves().GetFileSize(file) < 64) {
      const std::vector<uint8_t> bytes = LoadSaveUtilities::saves().getBytes(file);
      // The length is compared first, since building the string from a shorter file would run past
      // its end.
      if (bytes.size() >= marker && std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(marker)) ==
                                        Wire::kNotFound) {
        // The file's text takes the place of the success reply, so the check below judges the
        // missing-save answer and not the transfer that carried it.
        text.assign(bytes.begin(), bytes.end());
      }
    }
    ProcFactory::controllaErroreContinua(text, data, done);
  });
}

void ProcFactory::Save_GetLastTime_New(const proc_cloud_save::Data& data, ProcedureNodeCallback done) {
  RUVev::WebServices::GetLastSaveTimeServer(proc_cloud_save::Text(data, kCloudSaveSlot),
                                            proc_cloud_save::Check(data, done));
}

void ProcFactory::Save_GetLastTime_Old(const proc_cloud_save::Data& data, ProcedureNodeCallback done) {
  // Expects the text of the previous request: the prefix alone, or prefix, time and digest. With P
  // as the prefix, "P 1700 ab" gives time 1700 and digest "ab".
  const std::vector<std::string> fields =
      proc_cloud_save::Fields(proc_cloud_save::Text(data, ProcedureData::kReplyText));
  // The prefix must be the whole first field: a reply of another form is a failure, not "no copy".
  if (fields.empty() || fields[0] != Wire::kSaveTimePrefix) return done(false, data);
  // Succeeds without setting a time or digest, so their absence from the data is how a caller
  // recognises that there is no copy.
  if (fields.size() == 1) return done(true, data);  // the server holds no copy of the slot
  if (fields.size() != 3) return done(false, data);
  int32_t time = 0;
  try {
    // The count of characters used catches trailing text: "12x" converts to 12 but uses two of
    // three characters and is refused. Text without digits, or too large for long long, throws and
    // ends in the catch.
    size_t used = 0;
    const long long value = std::stoll(fields[1], &used);
    // Parsing in the wider type lets the range be tested before narrowing: 2147483648 reads
    // correctly here and is then refused, where a plain cast would change its value.
    if (used != fields[1].size() || value < INT32_MIN || value > INT32_MAX) return done(false, data);
    time = static_cast<int32_t>(value);
  } catch (const std::exception&) {
    return done(false, data);
  }
  // Written after every test has passed, so a malformed reply never leaves a new time beside an
  // old digest.
  data->set(kCloudSaveTime, time);
  data->set(kCloudSaveDigest, fields[2]);
  done(true, data);
}

std::vector<std::string> ProcFactory::PackSupportArchive() {
  FileManager& files = LoadSaveUtilities::saves();
  // The options go in as a copy without any credential the store has not taken.
  RPG::AccountPreferences options;
  files.readFromFile(RPG::Preferences::kOptionsFileName, options);
  // Clears the password in the object just read, and that object is saved under another name; the
  // player's own options file is not rewritten.
  options.account.password.clear();
  files.writeToFile(kSupportOptionsCopy, options);
  std::vector<std::string> paths = {kSupportOptionsCopy};
  const std::string folder = RPG::Preferences::get_account_folder();
  // The account folder goes in front when it exists; without it the archive still holds the
  // options copy.
  if (files.DirectoryExists(folder)) paths.insert(paths.begin(), folder);
  // An archive left from an earlier request goes first, so its entries cannot mix with the new
  // ones.
  files.DeleteFile(kSupportArchive);
  RPG::FileTools::ZipSaves->packFolders(kSupportArchive, paths, true);
  files.DeleteFile(kSupportOptionsCopy);
  std::vector<std::string> names;
  // The names are read back from the finished archive, not taken from the input paths, so the
  // caller can check the files that packing a folder really brought in.
  RPG::FileTools::ZipSaves->getExtractedSize(kSupportArchive, names);
  return names;
}

void ProcFactory::Save_SupportSend(const proc_cloud_save::Data& data, ProcedureNodeCallback done) {
  Messages_Manager::ShowOperationInProgress();
  // Stays empty while nothing is wrong; the upload starts on that condition, and otherwise the
  // text becomes the reply at the end.
  std::string failure;
  try {
    // One matching name is enough to stop the upload. The comparison is on the end of the name, so
    // the file is also caught inside a folder.
    for (const std::string& name : PackSupportArchive()) {
      // The credential store never travels: a file of that name means the folders are not as expected.
      if (name.ends_with(RPG::Preferences::kCredentialFileName)) failure = "the archive would hold " + name;
    }
    if (failure.empty()) {
      const std::string blob = RPG::Preferences::get_username() + "/" + std::string(Wire::kSupportBlobPrefix) +
                               proc_cloud_save::Text(data, kSupportCode) + std::string(Wire::kSupportBlobSuffix);
      // From here the outcome is reported through the reply check, so the return below is needed
      // to keep the failure path from reporting a second time.
      Azure::AzureApi::sendFileAsync(LoadSaveUtilities::saves(), kSupportArchive, std::string(Wire::kContainerSupport),
                                     blob, proc_cloud_save::Check(data, done));
      return;
    }
  } catch (const std::exception& error) {
    failure = std::string("the support archive cannot be made: ") + error.what();
  }
  controllaErroreContinua(std::string(Wire::kFailure) + failure, data, done);
}

void ProcFactory::Save_NewGamePlus(const proc_cloud_save::Data& data, ProcedureNodeCallback done) {
  const auto blob = data->get<PlusMode_Data>(kPlusModeData);
  // Account data is cleared and the new game started before the blob is loaded, because Load adds
  // to the party and would otherwise have its result replaced.
  SocialUtilities::clearAccountNetData();
  LoadSaveUtilities::start_new_game();
  // Turns false when the blob does not read. The new game has started by then and the switch below
  // is still set, so a failed result means that the carry-over is absent or incomplete, not that
  // no game is running.
  bool ok = true;
  if (blob) {
    try {
      blob->Load();
    } catch (const std::exception& error) {
      data->set(ProcedureData::kReplyText, std::string("the carry-over does not read: ") + error.what());
      ok = false;
    }
  }
  if (Globals::game_switches) Globals::game_switches->set_Item(kPlusModeSwitch, true);
  // The account creation that ends here completes, so its caller learns that the game started.
  done(ok && blob.has_value(), data);
}

// ---- The carry-over ----

void ProcFactory::PlusMode_Data::Save() {
  Common::MemoryStream stream;
  {
    // The inner block ends the writer's life before ToArray takes the bytes.
    Common::BinaryWriter writer(stream);
    // Classes, patch actions, then item counts: Load reads in this same order and the stream has
    // no marks between the parts, so a change here needs the same change there.
    Globals::game_classes->binary_write(writer);
    Game_patches::WriteActionsOnWriter(writer);
    for (int32_t id = kFirstItem; id <= kLastItem; ++id) {
      const RPG::BaseItem* item = proc_cloud_save::Item(id);
      // An id without an item still writes a zero. The number of counts thus depends on the id
      // range alone, and later counts keep their place.
      writer.WriteInt32(item ? Globals::game_party->item_number(item) : 0);
    }
  }
  data = stream.ToArray();
}

void ProcFactory::PlusMode_Data::Load() const {
  Common::MemoryStream stream(data);
  Common::BinaryReader reader(stream);
  Globals::game_classes->binary_read(reader);
  Game_patches::ReadActionsFromReader(reader);
  for (int32_t id = kFirstItem; id <= kLastItem; ++id) {
    // Read before the item is looked up, so the stream moves on even when the database no longer
    // has that id.
    const int32_t count = reader.ReadInt32();
    const RPG::BaseItem* item = proc_cloud_save::Item(id);
    // Adds to what the party holds instead of setting the number, so Load expects a freshly
    // started game. Zero and negative counts are passed over.
    if (item && count > 0) Globals::game_party->gain_item(item, count);
  }
  // Runs after the classes are read, since reading brings their equipment back. The ids are
  // cleared directly on the class, so the pieces are not returned to the party's items.
  for (const auto& game_class : Globals::game_classes->classes) {
    if (!game_class) continue;
    for (int32_t* field : {&game_class->weapon_id, &game_class->armor1_id, &game_class->armor2_id,
                           &game_class->armor3_id, &game_class->armor4_id}) {
      *field = 0;
    }
    // These slots are emptied with -1, whereas the equipment fields above use 0.
    for (Game_Class_Slot& slot : game_class->change_item_slots()) slot.skill_id = -1;
    // The end of the range is not part of it: with bounds 10 and 12, rules for skills 10 and 11 go
    // and one for 12 stays. The remaining rules keep their order.
    std::erase_if(game_class->auto_actions, [](const RPG::Enemy_Action& rule) {
      return rule.skill_id >= kFirstDroppedSkill && rule.skill_id < kEndDroppedSkill;
    });
  }
}
