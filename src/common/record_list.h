// A list of records in append order, drawn from a pool that only grows, so
// steady play allocates nothing. A walk of the list may remove any record
// (the one it stands on, one ahead, one twice) and append new ones, which the
// same walk reaches later; walks may nest. A removed record stays readable
// until the outermost walk ends, and only then goes back to the pool.
#pragma once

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
  T* next_ = nullptr;
  T* prev_ = nullptr;
  State state_ = kFree;
};

template <class T, int kChunk = 256>
class RecordList {
 public:
  RecordList() = default;
  RecordList(RecordList&&) = default;
  RecordList& operator=(RecordList&&) = default;

  // A record with every field at its start value, not in the list until
  // appended.
  T* New() {
    if (!free_) Grow();
    T* record = free_;
    free_ = record->next_;
    *record = T{};
    record->state_ = Listed<T>::kMade;
    return record;
  }

  // Puts a new record at the end; a record already appended stays where it is.
  void Append(T* record) {
    if (!record || record->state_ != Listed<T>::kMade) return;
    record->state_ = Listed<T>::kLinked;
    record->prev_ = tail_;
    record->next_ = nullptr;
    (tail_ ? tail_->next_ : head_) = record;
    tail_ = record;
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
    for (T* r = head_; r; r = r->next_) {
      if (r->state_ == Listed<T>::kLinked) r->state_ = Listed<T>::kRemoved;
    }
    length_ = 0;
    if (walks_ == 0) Sweep();
  }

  int Length() const { return length_; }
  // Records the pool holds, in the list or free.
  int Capacity() const { return static_cast<int>(chunks_.size()) * kChunk; }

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
      explicit Iterator(T* at) : at_(Live(at)) {}
      T& operator*() const { return *at_; }
      Iterator& operator++() {
        at_ = Live(at_->next_);
        return *this;
      }
      bool operator!=(const Iterator& other) const { return at_ != other.at_; }

     private:
      static T* Live(T* r) {
        while (r && r->state_ != Listed<T>::kLinked) r = r->next_;
        return r;
      }
      T* at_;
    };
    Iterator begin() const { return Iterator(list_->head_); }
    Iterator end() const { return Iterator(nullptr); }

   private:
    RecordList* list_;
  };
  Walk Each() { return Walk(this); }

 private:
  void Grow() {
    chunks_.push_back(std::make_unique<T[]>(kChunk));
    T* chunk = chunks_.back().get();
    for (int i = kChunk - 1; i >= 0; --i) {
      chunk[i].next_ = free_;
      free_ = &chunk[i];
    }
  }

  void Release(T* record) {
    (record->prev_ ? record->prev_->next_ : head_) = record->next_;
    (record->next_ ? record->next_->prev_ : tail_) = record->prev_;
    record->state_ = Listed<T>::kFree;
    record->prev_ = nullptr;
    record->next_ = free_;
    free_ = record;
  }

  void Sweep() {
    for (T* r = head_; r;) {
      T* next = r->next_;
      if (r->state_ == Listed<T>::kRemoved) Release(r);
      r = next;
    }
  }

  std::vector<std::unique_ptr<T[]>> chunks_;
  T* head_ = nullptr;
  T* tail_ = nullptr;
  T* free_ = nullptr;
  int length_ = 0;
  int walks_ = 0;
};
