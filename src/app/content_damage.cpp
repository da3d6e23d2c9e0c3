/*
 * Tells the player about a damaged content file and queues a report, using a set of file names to
 * do so once per file until Reset.
 */
#include "app/content_damage.h"

#include <exception>
#include <set>

#include "data/content_error.h"
#include "data/insights_pool.h"
#include "ui/messages_manager.h"
#include "util/ext_generic.h"

namespace {

std::set<std::string> reported_files;
std::string last_damaged;

}  // namespace

void ContentDamage::Report(const RPG::ContentError& error) {
  // Set before the duplicate check, so a repeated file still becomes the last one.
  last_damaged = error.file();
  if (!reported_files.insert(error.file()).second) return;
  InsightsPool::AddMessage(std::make_exception_ptr(error));
  Messages_Manager::ShowErrorMessage(Ext_Generic::MyReplace(kPopup, "{0}", error.file()));
}

const std::string& ContentDamage::last_file() { return last_damaged; }

void ContentDamage::Reset() {
  reported_files.clear();
  last_damaged.clear();
}
