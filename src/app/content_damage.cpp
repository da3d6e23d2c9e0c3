#include "app/content_damage.h"

#include <exception>
#include <set>

#include "data/content_error.h"
#include "data/insights_pool.h"
#include "ui/messages_manager.h"
#include "util/ext_generic.h"

namespace {

std::set<std::string> reported;
std::string last;

}  // namespace

void ContentDamage::Report(const RPG::ContentError& error) {
  last = error.file();
  if (!reported.insert(error.file()).second) return;
  InsightsPool::AddMessage(std::make_exception_ptr(error));
  Messages_Manager::ShowErrorMessage(Ext_Generic::MyReplace(kPopup, "{0}", error.file()));
}

const std::string& ContentDamage::last_file() { return last; }

void ContentDamage::Reset() {
  reported.clear();
  last.clear();
}
