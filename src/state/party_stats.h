#pragma once
// The party's play statistics: steps, items, skills used on the map, gold, battles and the play
// time by kind of scene. Each statistic is an array laid out as in progress_counters.h: the
// total, per episode and per lowest party level. The getters read the entry at req_index (the
// total unless changed); the setters take a new total and add the change to the entries of the
// current episode and the party's current lowest level too.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "util/ibinarizable.h"

class Game_Party;

class Party_Stats : public IBinarizable {
 public:
  Party_Stats();
  explicit Party_Stats(Common::BinaryReader& reader);

  int32_t get_steps() const { return steps.at(req()); }
  int32_t get_items_obtained() const { return items_obtained.at(req()); }
  int32_t get_skills_used_map() const { return skills_used_map.at(req()); }
  int32_t get_gold_spent() const { return gold_spent.at(req()); }
  int32_t get_gold_earned() const { return gold_earned.at(req()); }
  int32_t get_battles_fought() const { return battles_fought.at(req()); }
  int32_t get_battles_won() const { return battles_won.at(req()); }
  int32_t get_battles_fled() const { return battles_fled.at(req()); }
  int64_t get_time_spent_in_menus() const { return time_spent_in_menus.at(req()); }
  int64_t get_time_spent_in_dialogues() const { return time_spent_in_dialogues.at(req()); }
  int64_t get_time_spent_in_battle() const { return time_spent_in_battle.at(req()); }
  int64_t get_time_spent_in_map() const { return time_spent_in_map.at(req()); }

  void set_steps(int32_t value) { record(steps, value); }
  void set_items_obtained(int32_t value) { record(items_obtained, value); }
  void set_skills_used_map(int32_t value) { record(skills_used_map, value); }
  void set_gold_spent(int32_t value) { record(gold_spent, value); }
  void set_gold_earned(int32_t value) { record(gold_earned, value); }
  void set_battles_fought(int32_t value) { record(battles_fought, value); }
  void set_battles_won(int32_t value) { record(battles_won, value); }
  void set_battles_fled(int32_t value) { record(battles_fled, value); }
  void set_time_spent_in_menus(int64_t value) { record(time_spent_in_menus, value); }
  void set_time_spent_in_dialogues(int64_t value) { record(time_spent_in_dialogues, value); }
  void set_time_spent_in_battle(int64_t value) { record(time_spent_in_battle, value); }
  void set_time_spent_in_map(int64_t value) { record(time_spent_in_map, value); }

  int32_t get_req_index() const { return req_index; }
  static Game_Party* get_party();
  // Whole seconds of play: the four times at req_index.
  int32_t total_time() const;

  void binary_write(Common::BinaryWriter& writer) const override;
  // A record with shorter arrays (a lower level cap) is extended with zeros to the current length.
  void binary_read(Common::BinaryReader& reader) override;

  std::vector<int32_t> steps;
  std::vector<int32_t> items_obtained;
  std::vector<int32_t> reserved_counter_1;
  std::vector<int32_t> reserved_counter_2;
  std::vector<int32_t> skills_used_map;
  std::vector<int32_t> gold_spent;
  std::vector<int32_t> gold_earned;
  std::vector<int32_t> battles_fought;
  std::vector<int32_t> battles_won;
  std::vector<int32_t> battles_fled;
  std::vector<int64_t> time_spent_in_menus;
  std::vector<int64_t> time_spent_in_dialogues;
  std::vector<int64_t> time_spent_in_battle;
  std::vector<int64_t> time_spent_in_map;
  int32_t req_index = 0;

 private:
  size_t req() const { return static_cast<size_t>(req_index); }
  // The ten int32 statistics and the four times, in record order.
  template <class Self>
  static auto counts(Self& self) {
    return std::array{&self.steps,           &self.items_obtained, &self.reserved_counter_1, &self.reserved_counter_2,
                      &self.skills_used_map, &self.gold_spent,     &self.gold_earned,        &self.battles_fought,
                      &self.battles_won,     &self.battles_fled};
  }
  template <class Self>
  static auto times(Self& self) {
    return std::array{&self.time_spent_in_menus, &self.time_spent_in_dialogues, &self.time_spent_in_battle,
                      &self.time_spent_in_map};
  }
  void record(std::vector<int32_t>& counter, int32_t value);
  void record(std::vector<int64_t>& counter, int64_t value);
};
