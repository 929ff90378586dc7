#pragma once
// A set of livery titles for the scan's one-livery-per-title rule. Every livery
// made in a scan is looked up once, so the set is a flat open-addressing table
// of short hash tags and indexes into the stored titles: a look-up touches one
// slot, where the node-based standard sets cost a cache miss per node.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TitleSet {
public:
    // True when the title was not in the set and now is.
    bool insert(std::string_view title);
    // The same with the title's hashOf, after a prefetch of its slot: a batch
    // of titles hashed and prefetched first waits for one cache miss, not one each.
    static std::uint64_t hashOf(std::string_view title);
    void prefetch(std::uint64_t hash) const;
    bool insertHashed(std::string_view title, std::uint64_t hash);
    bool contains(std::string_view title) const;
    void clear();
    std::size_t size() const { return titles_.size(); }
    bool empty() const { return titles_.empty(); }

private:
    struct Slot {
        std::uint32_t tag = 0;    // high bits of the title's hash
        std::uint32_t entry = 0;  // index into titles_ plus one; 0 = free
    };

    // The slot holding title, or the free slot where it would go.
    std::size_t find(std::string_view title, std::uint64_t hash) const;
    void grow();

    std::vector<Slot> slots_;  // a power of two in size, at most half full
    std::vector<std::string> titles_;
};
