// Places of a list's entries by a text key each, in one flat array of slots holding the key hash's upper half
// and the entry's place plus one: a lookup reads a slot or two and the entry it names, with no node or key
// copy of its own to reach. The first entry of a key wins, as a search of the list would find it.
// The list stays the caller's: each call is given `keyOf(place)`, a pointer to the key at that place, or
// nothing for an entry that has none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class KeyIndex {
 public:
  static constexpr size_t npos = size_t(-1);

  void Clear() {
    slots_.clear();
    used_ = 0;
  }
  // Indexes the `count` first places anew.
  template <class KeyOf>
  void Rebuild(size_t count, KeyOf keyOf) {
    size_t size = 16;
    while (size < 2 * (count + 1)) size *= 2;
    slots_.assign(size, 0);
    used_ = 0;
    for (size_t i = 0; i < count; ++i)
      if (const std::string* key = keyOf(i)) Insert(i, *key, keyOf);
  }
  // The place of `key`'s first entry, or npos.
  template <class KeyOf>
  size_t Find(std::string_view key, KeyOf keyOf) const {
    if (slots_.empty()) return npos;
    const uint64_t hash = Hash(key);
    const size_t mask = slots_.size() - 1;
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
      const uint64_t slot = slots_[i];
      if (slot == 0) return npos;
      if ((slot >> 32) == (hash >> 32) && *keyOf(Place(slot)) == key) return Place(slot);
    }
  }
  // Indexes place `count - 1`, the list's last, whose key the index does not hold yet.
  template <class KeyOf>
  void AddLast(size_t count, KeyOf keyOf) {
    if (count == 0) return;
    if (2 * (used_ + 1) > slots_.size()) {
      Rebuild(count, keyOf);  // the new entry included
      return;
    }
    if (const std::string* key = keyOf(count - 1)) Insert(count - 1, *key, keyOf);
  }

 private:
  static uint64_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }
  static size_t Place(uint64_t slot) { return size_t(slot & 0xffffffffu) - 1; }

  template <class KeyOf>
  void Insert(size_t place, std::string_view key, KeyOf keyOf) {
    const uint64_t hash = Hash(key);
    const size_t mask = slots_.size() - 1;
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
      const uint64_t slot = slots_[i];
      if (slot == 0) {
        slots_[i] = ((hash >> 32) << 32) | (uint64_t(place) + 1);
        ++used_;
        return;
      }
      if ((slot >> 32) == (hash >> 32) && *keyOf(Place(slot)) == key) return;  // the first one stays
    }
  }

  std::vector<uint64_t> slots_;  // a power of two long, at most half full
  size_t used_ = 0;
};

}  // namespace engine
