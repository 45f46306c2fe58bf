/*
 * An open-addressing hash table from a variable's key to the place of its first entry in the list.
 * Each slot packs the upper half of the key's hash with the place plus one, so zero means empty.
 * The keys stay in the list, so callers must pass the same list the index was built from and
 * rebuild after entries are removed or moved.
 */
#include "story/data/NarrativeKeyIndex.h"

#include <functional>

#include "story/data/NarrativeData.h"

namespace {

constexpr uint64_t kPlaceMask = 0xffffffffu;

}  // namespace

uint64_t NarrativeKeyIndex::Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

void NarrativeKeyIndex::Clear() {
  slots_.clear();
  used_ = 0;
}

void NarrativeKeyIndex::Rebuild(const std::vector<NarrativeData>& datas) {
  // A power of two lets a mask replace the modulo; 10 entries need at least 22 slots and get 32.
  size_t size = 16;
  while (size < 2 * (datas.size() + 1)) size *= 2;
  slots_.assign(size, 0);
  used_ = 0;
  for (size_t i = 0; i < datas.size(); ++i) Insert(i, datas);
}

size_t NarrativeKeyIndex::Find(std::string_view key, const std::vector<NarrativeData>& datas) const {
  if (slots_.empty()) return npos;
  const uint64_t hash = Hash(key);
  const uint64_t tag = hash >> 32;
  const size_t mask = slots_.size() - 1;
  // The table is kept at most half full, so the probe always meets an empty slot and ends.
  for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
    const uint64_t slot = slots_[i];
    if (slot == 0) return npos;
    // Comparing the tag first spares most key comparisons; equal tags still need the full key
    // check.
    if ((slot >> 32) == tag) {
      const size_t entry = size_t(slot & kPlaceMask) - 1;
      if (datas[entry].key == key) return entry;
    }
  }
}

void NarrativeKeyIndex::AddLast(const std::vector<NarrativeData>& datas) {
  if (datas.empty()) return;
  // With 16 slots, the check for a ninth key gives 18 and forces a rebuild. An index with no slots
  // yet also lands here.
  if (2 * (used_ + 1) > slots_.size()) {
    Rebuild(datas);  // the new entry included
    return;
  }
  Insert(datas.size() - 1, datas);
}

void NarrativeKeyIndex::Insert(size_t entry, const std::vector<NarrativeData>& datas) {
  const std::string_view key = datas[entry].key;
  const uint64_t hash = Hash(key);
  const uint64_t tag = hash >> 32;
  const size_t mask = slots_.size() - 1;
  for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
    const uint64_t slot = slots_[i];
    if (slot == 0) {
      // Entry 0 is stored as 1, so it cannot be taken for an empty slot.
      slots_[i] = (tag << 32) | (uint64_t(entry) + 1);
      ++used_;
      return;
    }
    if ((slot >> 32) == tag && datas[size_t(slot & kPlaceMask) - 1].key == key)
      return;  // the first one stays
  }
}
