/*
 * Describes an action as text and stores it as ten consecutive integers, with no count or marker,
 * so both field lists must keep the same order and length.
 */
#include "data/enemy_action.h"

#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace RPG {

// Shows only the id that the kind selects; a default action gives "if 0(0, 100) target 0 [0, 100]:
// basic 0 weight 5".
std::string Enemy_Action::ToString() const {
  const std::string action = get_skill() ? "skill " + std::to_string(skill_id) : "basic " + std::to_string(basic);
  return "if " + std::to_string(condition_type) + "(" + std::to_string(condition_param1) + ", " +
         std::to_string(condition_param2) + ") target " + std::to_string(target_condition) + " [" +
         std::to_string(int_c) + ", " + std::to_string(int_d) + "]: " + action + " weight " + std::to_string(int_e);
}

void Enemy_Action::binary_write(Common::BinaryWriter& writer) const {
  for (int32_t field : {kind, basic, skill_id, condition_type, condition_param1, condition_param2, target_condition,
                        int_c, int_d, int_e}) {
    writer.WriteInt32(field);
  }
}

void Enemy_Action::binary_read(Common::BinaryReader& reader) {
  // Lists addresses because a list of values would fill copies.
  for (int32_t* field : {&kind, &basic, &skill_id, &condition_type, &condition_param1, &condition_param2,
                         &target_condition, &int_c, &int_d, &int_e}) {
    *field = reader.ReadInt32();
  }
}

}  // namespace RPG
