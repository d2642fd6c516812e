// A list of records in append order, drawn from a pool that only grows, so
// steady play allocates nothing. A walk of the list may remove any record
// (the one it stands on, one ahead, one twice) and append new ones, which the
// same walk reaches later; walks may nest. A removed record stays readable
// until the outermost walk ends, and only then goes back to the pool.
//
// The list is a value: records link to each other by their place in the
// pool, not by address, so a copy is a whole second list (a saved game), and
// copying one list over another of the same records reuses its pool.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

template <class T, int kChunk>
class RecordList;

// The links a record of a RecordList carries: record types derive from it.
template <class T>
class Listed {
  template <class, int>
  friend class RecordList;
  enum State : unsigned char { kFree, kMade, kLinked, kRemoved };
  int32_t next_ = -1;  // places in the pool; -1 none
  int32_t prev_ = -1;
  int32_t at_ = -1;  // the record's own place
  State state_ = kFree;
};

template <class T, int kChunk = 256>
class RecordList {
 public:
  RecordList() = default;
  RecordList(const RecordList& other) { *this = other; }
  // Copies the records in use and the links; the pool grows to hold them
  // but is never given back. Not during a walk of either list.
  RecordList& operator=(const RecordList& other) {
    if (this == &other) return *this;
    while (chunks_.size() < other.chunks_.size()) AddChunk();
    for (int begin = 0; begin < other.used_; begin += kChunk) {
      int n = std::min(kChunk, other.used_ - begin);
      const T* from = other.chunks_[begin / kChunk].get();
      std::copy(from, from + n, chunks_[begin / kChunk].get());
    }
    head_ = other.head_;
    tail_ = other.tail_;
    free_ = other.free_;
    used_ = other.used_;
    length_ = other.length_;
    walks_ = 0;
    return *this;
  }

  // A record with every field at its start value, not in the list until
  // appended.
  T* New() {
    T* record;
    if (free_ >= 0) {
      record = At(free_);
      free_ = record->next_;
    } else {
      if (used_ == Capacity()) AddChunk();
      record = At(used_++);
    }
    int32_t at = record->at_;
    *record = T{};
    record->at_ = at;
    record->state_ = Listed<T>::kMade;
    return record;
  }

  // Puts a new record at the end; a record already appended stays where it is.
  void Append(T* record) {
    if (!record || record->state_ != Listed<T>::kMade) return;
    record->state_ = Listed<T>::kLinked;
    record->prev_ = tail_;
    record->next_ = -1;
    (tail_ >= 0 ? At(tail_)->next_ : head_) = record->at_;
    tail_ = record->at_;
    ++length_;
  }

  // Takes a record out of the list; false when it was not in it (removed
  // before, or never appended).
  bool Remove(T* record) {
    if (!record || record->state_ != Listed<T>::kLinked) return false;
    --length_;
    if (walks_ > 0) {
      record->state_ = Listed<T>::kRemoved;  // unlinked when the walks end
    } else {
      Release(record);
    }
    return true;
  }

  void Clear() {
    for (T* r = First(); r; r = Next(r)) {
      if (r->state_ == Listed<T>::kLinked) r->state_ = Listed<T>::kRemoved;
    }
    length_ = 0;
    if (walks_ == 0) Sweep();
  }

  int Length() const { return length_; }
  // Records the pool holds, in the list or free.
  int Capacity() const { return static_cast<int>(chunks_.size()) * kChunk; }
  // Records ever handed out at once (what a copy carries).
  int InUse() const { return used_; }
  // A record's place in the pool, the same in every copy of the list; and
  // the record at a place (null for none).
  static int PlaceOf(const T* record) { return record ? record->at_ : -1; }
  T* At(int place) const {
    if (place < 0 || place >= used_) return nullptr;
    return &chunks_[static_cast<size_t>(place / kChunk)][place % kChunk];
  }

  // The records in the list, in order: for (T& r : list.Each()).
  class Walk {
   public:
    explicit Walk(RecordList* list) : list_(list) { ++list_->walks_; }
    ~Walk() {
      if (--list_->walks_ == 0) list_->Sweep();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    class Iterator {
     public:
      Iterator(const RecordList* list, T* at) : list_(list), at_(Live(at)) {}
      T& operator*() const { return *at_; }
      Iterator& operator++() {
        at_ = Live(list_->Next(at_));
        return *this;
      }
      bool operator!=(const Iterator& other) const { return at_ != other.at_; }

     private:
      T* Live(T* r) const {
        while (r && r->state_ != Listed<T>::kLinked) r = list_->Next(r);
        return r;
      }
      const RecordList* list_;
      T* at_;
    };
    Iterator begin() const { return Iterator(list_, list_->First()); }
    Iterator end() const { return Iterator(list_, nullptr); }

   private:
    RecordList* list_;
  };
  Walk Each() { return Walk(this); }

 private:
  T* First() const { return head_ >= 0 ? Linked(head_) : nullptr; }
  T* Next(const T* r) const { return r->next_ >= 0 ? Linked(r->next_) : nullptr; }
  // A place a link holds, always one handed out: walks skip At's checks.
  T* Linked(int32_t place) const {
    auto p = static_cast<uint32_t>(place);
    return &chunks_[p / kChunk][p % kChunk];
  }

  void AddChunk() {
    int first = Capacity();
    chunks_.push_back(std::make_unique<T[]>(kChunk));
    T* chunk = chunks_.back().get();
    for (int i = 0; i < kChunk; ++i) chunk[i].at_ = first + i;
  }

  void Release(T* record) {
    (record->prev_ >= 0 ? At(record->prev_)->next_ : head_) = record->next_;
    (record->next_ >= 0 ? At(record->next_)->prev_ : tail_) = record->prev_;
    record->state_ = Listed<T>::kFree;
    record->prev_ = -1;
    record->next_ = free_;
    free_ = record->at_;
  }

  void Sweep() {
    for (T* r = First(); r;) {
      T* next = Next(r);
      if (r->state_ == Listed<T>::kRemoved) Release(r);
      r = next;
    }
  }

  std::vector<std::unique_ptr<T[]>> chunks_;  // a chunk never moves: walks hold records
  int32_t head_ = -1;
  int32_t tail_ = -1;
  int32_t free_ = -1;
  int32_t used_ = 0;  // places handed out so far; the rest of the pool is untouched
  int length_ = 0;
  int walks_ = 0;
};
