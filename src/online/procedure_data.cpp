/*
 * Guards a map of typed values and the record of the running step with one mutex. The mutex is not
 * recursive, so no method here calls another while holding it; the set() template takes no lock
 * itself and leaves that to store(). Readers return copies, which stay usable after the lock is
 * released but may be out of date by then.
 */
#include "online/procedure_data.h"

bool ProcedureData::contains(const std::string& key) const {
  std::lock_guard<std::mutex> guard(lock_);
  return entries_.count(key) != 0;
}

bool ProcedureData::erase(const std::string& key) {
  std::lock_guard<std::mutex> guard(lock_);
  return entries_.erase(key) != 0;
}

// Drops the entries only; the step and procedure names and ids stay as set_step() left them.
void ProcedureData::clear() {
  std::lock_guard<std::mutex> guard(lock_);
  entries_.clear();
}

size_t ProcedureData::size() const {
  std::lock_guard<std::mutex> guard(lock_);
  return entries_.size();
}

std::vector<std::string> ProcedureData::keys() const {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& entry : entries_) keys.push_back(entry.first);
  return keys;
}

// The four fields change together under one lock, but each getter locks on its own, so two getter
// calls can fall on either side of a step change.
void ProcedureData::set_step(const std::string& current_step, const std::string& procedure_name, int32_t step_id,
                             int32_t procedure_id) {
  std::lock_guard<std::mutex> guard(lock_);
  current_step_ = current_step;
  procedure_name_ = procedure_name;
  step_id_ = step_id;
  procedure_id_ = procedure_id;
}

std::string ProcedureData::current_step() const {
  std::lock_guard<std::mutex> guard(lock_);
  return current_step_;
}

std::string ProcedureData::procedure_name() const {
  std::lock_guard<std::mutex> guard(lock_);
  return procedure_name_;
}

int32_t ProcedureData::step_id() const {
  std::lock_guard<std::mutex> guard(lock_);
  return step_id_;
}

int32_t ProcedureData::procedure_id() const {
  std::lock_guard<std::mutex> guard(lock_);
  return procedure_id_;
}

void ProcedureData::store(const std::string& key, std::any value) {
  std::lock_guard<std::mutex> guard(lock_);
  entries_.insert_or_assign(key, std::move(value));
}
