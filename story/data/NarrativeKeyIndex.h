// The story variables' key index: one flat array of slots, each holding a key's hash and the place of its
// first entry in the ordered list, so a lookup reads a slot or two and the entry it names, with no node
// or key copy of its own to reach.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct NarrativeData;

class NarrativeKeyIndex {
 public:
  static constexpr size_t npos = size_t(-1);

  void Clear();
  // Indexes the list anew: the first entry of each key wins.
  void Rebuild(const std::vector<NarrativeData>& datas);
  // The place of `key`'s first entry, or npos.
  size_t Find(std::string_view key, const std::vector<NarrativeData>& datas) const;
  // Indexes the list's last entry, whose key the index does not hold yet.
  void AddLast(const std::vector<NarrativeData>& datas);

 private:
  // A slot is the hash's upper half and the entry's place plus one; 0 is free.
  static uint64_t Hash(std::string_view key);
  void Insert(size_t entry, const std::vector<NarrativeData>& datas);

  std::vector<uint64_t> slots_;  // a power of two long, at most half full
  size_t used_ = 0;
};
