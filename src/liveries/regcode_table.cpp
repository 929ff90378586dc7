/*
 * Keeps the entries in one array and finds them through a second array of slots that hold
 * positions. Searching and adding share slotOf, which walks from the hash's home slot to the key
 * or to the first free slot. The index is enlarged through reserve, which has rebuildIndex refill
 * it from the entries.
 */
#include "liveries/regcode_table.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace {

constexpr std::size_t lf_smallestIndex = 16;  // slots

}  // namespace

RegcodeTable::RegcodeTable(std::initializer_list<value_type> list)
{
    *this = list;
}

RegcodeTable& RegcodeTable::operator=(std::initializer_list<value_type> list)
{
    clear();
    reserve(list.size());
    for (const auto& [key, record] : list) {
        try_emplace(key, record);
    }
    return *this;
}

void RegcodeTable::clear()
{
    std::vector<value_type>().swap(entries);
    std::vector<Slot>().swap(slots);
}

void RegcodeTable::reserve(size_type count)
{
    // Positions are stored in 32 bits and the largest value marks a free slot, so it cannot count
    // as a position.
    if (count >= noEntry) {
        throw std::length_error("registration table too large");
    }
    entries.reserve(count);
    // The power of two lets slotOf wrap round with a mask: 100 entries need 200 slots and get 256,
    // 3 entries get the minimum of 16.
    const std::size_t needed = std::bit_ceil(std::max(lf_smallestIndex, count * slotsPerEntry));
    if (needed > slots.size()) {
        rebuildIndex(needed);
    }
}

RegcodeTable::iterator RegcodeTable::find(std::string_view key)
{
    const auto found = std::as_const(*this).find(key);
    return entries.begin() + (found - entries.cbegin());
}

RegcodeTable::const_iterator RegcodeTable::find(std::string_view key) const
{
    // With no slots the mask in slotOf would wrap to all ones and the probe would read past an
    // empty vector.
    if (slots.empty()) {
        return entries.end();
    }
    const std::size_t slot = slotOf(key, hashOf(key));
    return slots[slot].entry == noEntry ? entries.end() : entries.begin() + slots[slot].entry;
}

RegcodeRecord& RegcodeTable::at(std::string_view key)
{
    return const_cast<RegcodeRecord&>(std::as_const(*this).at(key));
}

const RegcodeRecord& RegcodeTable::at(std::string_view key) const
{
    const auto it = find(key);
    if (it == entries.end()) {
        throw std::out_of_range("registration not in the table");
    }
    return it->second;
}

std::size_t RegcodeTable::slotOf(std::string_view key, std::size_t hash) const
{
    const std::size_t mask = slots.size() - 1;
    const std::uint32_t tag = tagOf(hash);
    // The loop needs no counter: at least half of the slots are free, so a probe for an absent key
    // meets one.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const Slot& s = slots[slot];
        if (s.entry == noEntry || (s.tag == tag && entries[s.entry].first == key)) {
            return slot;
        }
    }
}

void RegcodeTable::grow()
{
    // With 16 slots the ninth entry would need 18, so a table of 8 reserves 16 entries and gets 32
    // slots. The 1 covers the empty table, where doubling gives 0.
    reserve(std::max<std::size_t>(entries.size() * 2, 1));
}

void RegcodeTable::rebuildIndex(std::size_t slotCount)
{
    slots.assign(slotCount, Slot{noEntry, 0});
    const std::size_t mask = slotCount - 1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t hash = hashOf(entries[i].first);
        std::size_t slot = hash & mask;
        while (slots[slot].entry != noEntry) {
            slot = (slot + 1) & mask;
        }
        slots[slot] = Slot{static_cast<std::uint32_t>(i), tagOf(hash)};
    }
}
