#pragma once
// The data bag of a procedure: the arguments its builder puts in, the results its steps add and
// the completion callback reads, by a fixed key each; plus the name and id of the step being run
// and of its procedure, which the engine fills before each step it runs directly. Branches of one
// procedure may run on several threads at once, so every access takes the bag's lock.
#include <any>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

class ProcedureData {
 public:
  // The text of the last server reply, stored by the steps' reply checks; logged line by line
  // when a step fails.
  static constexpr const char* kReplyText = "reply_text";

  ProcedureData() = default;
  ProcedureData(const ProcedureData&) = delete;
  ProcedureData& operator=(const ProcedureData&) = delete;

  // Stores a value under the key, replacing what was there; a text is kept as std::string.
  template <class T>
  void set(const std::string& key, T value) {
    if constexpr (std::is_convertible_v<T, std::string> && !std::is_same_v<std::decay_t<T>, std::string>) {
      store(key, std::any(std::string(value)));
    } else {
      store(key, std::any(std::move(value)));
    }
  }
  // The value of the key when it is there and of that type.
  template <class T>
  std::optional<T> get(const std::string& key) const {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = entries_.find(key);
    if (found == entries_.end()) return std::nullopt;
    if (const T* value = std::any_cast<T>(&found->second)) return *value;
    return std::nullopt;
  }
  bool contains(const std::string& key) const;
  // True when the key was there.
  bool erase(const std::string& key);
  void clear();
  size_t size() const;
  std::vector<std::string> keys() const;

  // Set by the engine before it runs a step directly.
  void set_step(const std::string& current_step, const std::string& procedure_name, int32_t step_id,
                int32_t procedure_id);
  std::string current_step() const;
  std::string procedure_name() const;
  int32_t step_id() const;
  int32_t procedure_id() const;

 private:
  void store(const std::string& key, std::any value);

  mutable std::mutex lock_;
  std::map<std::string, std::any> entries_;
  std::string current_step_;
  std::string procedure_name_;
  int32_t step_id_ = 0;
  int32_t procedure_id_ = 0;
};
