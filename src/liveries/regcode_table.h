#pragma once
// The registrations of the aircraft data base: registration -> record, some
// 100,000 entries read at every start and looked up for every new aircraft.
//
// A flat table: the entries lie in one array in the order they were added, and
// an open-addressing index (linear probing, at most half full) holds their
// positions with a part of each key's hash, so a probe rarely reads an entry it
// does not want. Beside a node-based map this saves an allocation per entry and
// most cache misses of filling and searching; reading the data base into it
// costs a fraction. It offers the part of std::unordered_map's interface its
// users need, with the same meaning (the first entry of a key stays).
// Adding an entry may move the others: keep keys, not iterators or references.

#include "liveries/regcode_record.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

class RegcodeTable {
public:
    using key_type = std::string;
    using mapped_type = RegcodeRecord;
    using value_type = std::pair<const std::string, RegcodeRecord>;
    using size_type = std::size_t;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    RegcodeTable() = default;
    RegcodeTable(std::initializer_list<value_type> entries);
    RegcodeTable& operator=(std::initializer_list<value_type> entries);

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    size_type size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }

    // Empties the table and gives its memory back.
    void clear();
    // Makes room for count entries, so adding them moves nothing.
    void reserve(size_type count);

    iterator find(std::string_view key);
    const_iterator find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != end(); }
    // Throw std::out_of_range for a key that is not in the table.
    RegcodeRecord& at(std::string_view key);
    const RegcodeRecord& at(std::string_view key) const;
    // Adds an empty record for a key that is not in the table.
    RegcodeRecord& operator[](std::string key) { return try_emplace(std::move(key)).first->second; }

    // Adds key with the record made of args unless key is in the table already;
    // the entry of key and whether it was added.
    template <typename... Args>
    std::pair<iterator, bool> try_emplace(std::string key, Args&&... args)
    {
        const std::size_t hash = hashOf(key);
        return tryEmplaceHashed(hash, std::move(key), std::forward<Args>(args)...);
    }

    // For filling from a stream of keys: a key's slot is a cache miss in a
    // table of some size, so a reader hashes the next key and warms its slot
    // while it still works on the one before, then adds it with its hash.
    static std::size_t hashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }
    void prefetchSlot(std::size_t hash) const
    {
        if (!slots.empty()) {
            __builtin_prefetch(&slots[hash & (slots.size() - 1)]);
        }
    }
    // try_emplace with hash == hashOf(key).
    template <typename... Args>
    std::pair<iterator, bool> tryEmplaceHashed(std::size_t hash, std::string key, Args&&... args)
    {
        if ((entries.size() + 1) * slotsPerEntry > slots.size()) {
            grow();
        }
        const std::size_t slot = slotOf(key, hash);
        if (slots[slot].entry != noEntry) {
            return {entries.begin() + slots[slot].entry, false};
        }
        // The entry first: should making it throw, the index names no missing entry.
        // The record in braces: clang before 16 makes no aggregate from parentheses.
        entries.emplace_back(std::move(key), RegcodeRecord{std::forward<Args>(args)...});
        slots[slot] = Slot{static_cast<std::uint32_t>(entries.size() - 1), tagOf(hash)};
        return {entries.end() - 1, true};
    }

private:
    struct Slot {
        std::uint32_t entry;  // position in entries, or noEntry
        std::uint32_t tag;    // the hash's upper half
    };
    static constexpr std::uint32_t noEntry = UINT32_MAX;

    static std::uint32_t tagOf(std::size_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

    // The slot that holds key, or the empty slot where it goes.
    std::size_t slotOf(std::string_view key, std::size_t hash) const;
    static constexpr std::size_t slotsPerEntry = 2;  // keeps the index at most half full
    void grow();
    void rebuildIndex(std::size_t slotCount);

    std::vector<value_type> entries;
    std::vector<Slot> slots;  // a power of two long, or empty
};
