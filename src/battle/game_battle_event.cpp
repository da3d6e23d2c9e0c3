#include "battle/game_battle_event.h"

#include <array>
#include <cstdio>

const char* BattleEvent_TypeName(BattleEvent_Type kind) {
  static constexpr std::array<const char*, 12> kNames = {
      "BattlerTurn",      "StateRemoval",  "Escape",        "SkillEffect",     "SkillReturn", "TriggeredEffects",
      "PreviewActive",    "PreviewTarget", "SlipDamage",    "InterruptReturn", "ForcedSkill", "Death"};
  const auto index = static_cast<uint32_t>(kind);
  return index < kNames.size() ? kNames[index] : "?";
}

std::string Game_BattleEvent::ToString() const {
  char text[128];
  std::snprintf(text, sizeof text, "%.4f #%d %s %d %g", static_cast<double>(turn), battler, BattleEvent_TypeName(type),
                param, static_cast<double>(value));
  return text;
}
