#pragma once
// Lists kept from call to call, for work that runs often and needs a list of its own each time: a
// call takes the next free list of the pool (emptied, its room kept) and hands it back when it
// ends, so calls nested in one another each have their own, and after the first few calls no list
// is allocated again.
#include <cstddef>
#include <memory>
#include <vector>

template <class T>
class KeptLists {
 public:
  class Taken {
   public:
    explicit Taken(KeptLists& pool) : pool_(pool) {
      if (pool.used_ == pool.lists_.size()) pool.lists_.push_back(std::make_unique<std::vector<T>>());
      list_ = pool.lists_[pool.used_++].get();
      list_->clear();
    }
    ~Taken() { --pool_.used_; }
    Taken(const Taken&) = delete;
    Taken& operator=(const Taken&) = delete;

    std::vector<T>& operator*() const { return *list_; }
    std::vector<T>* operator->() const { return list_; }

   private:
    KeptLists& pool_;
    std::vector<T>* list_;
  };

  // A list for the caller's use until the returned handle goes.
  Taken take() { return Taken(*this); }

 private:
  // Each list has its own place: growing the pool moves no list a caller holds.
  std::vector<std::unique_ptr<std::vector<T>>> lists_;
  size_t used_ = 0;
};
