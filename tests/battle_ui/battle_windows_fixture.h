#pragma once
// The battle windows with a plain living battler that knows skills 1 to 4 of a database of
// `kSkillCount` plain skills (scope 1, one enemy).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../battle/battler_fixture.h"
#include "data/usable_item.h"
#include "ui/window.h"
#include "ui/window_base.h"

class BattleWindowTest : public battler_fixture::BattlerTest {
 protected:
  static constexpr int32_t kSkillCount = 8;

  void SetUp() override {
    BattlerTest::SetUp();
    for (int32_t id = 1; id <= kSkillCount; ++id) {
      auto skill = std::make_unique<RPG::Skill>("Skill " + std::to_string(id), id);
      skill->id = id;
      skill->scope = 1;
      Globals::data_skills.push_back(std::move(skill));
    }
    battler = battler_fixture::TestBattler::Living();
    battler->skills_id = {1, 2, 3, 4};
  }
  void TearDown() override {
    Window::Reset();
    Window_Base::Reset();
    BattlerTest::TearDown();
  }
  static RPG::Skill& Skill(int32_t id) { return *Globals::data_skills.at(size_t(id) - 1); }

  std::unique_ptr<battler_fixture::TestBattler> battler;
};
