/*
 * Makes the Game_Class of an id when it is first asked for and stores the table as a whole, with
 * the table indexed by the id itself and the database by id - 1, so id 7 fills classes[7] from
 * data_classes[6].
 */
#include "state/game_classes.h"

#include <stdexcept>

#include "app/globals.h"
#include "data/class.h"
#include "state/game_class.h"
#include "util/binary_extensions.h"

Game_Classes::Game_Classes() : classes(kSlotCount) {}

Game_Classes::~Game_Classes() = default;
Game_Classes::Game_Classes(Game_Classes&&) noexcept = default;
Game_Classes& Game_Classes::operator=(Game_Classes&&) noexcept = default;

Game_Class* Game_Classes::make_Item(int32_t class_id) {
  if (class_id < 1 || static_cast<size_t>(class_id) >= classes.size()) {
    throw std::out_of_range("class table id " + std::to_string(class_id));
  }
  auto& slot = classes[static_cast<size_t>(class_id)];
  const size_t record = static_cast<size_t>(class_id) - 1;
  if (!slot && record < Globals::data_classes.size() && Globals::data_classes[record]) {
    slot = std::make_unique<Game_Class>(class_id);
  }
  return slot.get();
}

void Game_Classes::binary_write(Common::BinaryWriter& writer) const {
  BinaryExtensions::binary_write(classes, writer);
}

void Game_Classes::binary_read(Common::BinaryReader& reader) {
  // Replaces the whole table, so pointers handed out by get_Item before are no longer valid.
  classes = BinaryExtensions::ReadRecordList<Game_Class>(reader);
}
