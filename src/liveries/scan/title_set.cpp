/*
 * Keeps titles in insertion order and finds them through a table with linear probing. The low bits
 * of a hash choose the first slot, and its high 32 bits are stored there as a tag that spares most
 * string comparisons. insertHashed grows the table before it probes, because find needs at least
 * one free slot to stop at.
 */
#include "liveries/scan/title_set.h"

#include <functional>

namespace {

constexpr std::size_t lf_firstSlots = 1024;  // a power of two
constexpr int lf_tagShift = 32;              // the tag is the hash's high half

std::uint64_t lf_hash(std::string_view title)
{
    return std::hash<std::string_view>{}(title);
}

}  // namespace

std::size_t TitleSet::find(std::string_view title, std::uint64_t hash) const
{
    // The size is a power of two, so the mask acts as a modulo: with 1024 slots, the step after
    // slot 1023 leads to slot 0.
    const std::size_t mask = slots_.size() - 1;
    const auto tag = static_cast<std::uint32_t>(hash >> lf_tagShift);
    for (std::size_t at = static_cast<std::size_t>(hash) & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.entry == 0 || (slot.tag == tag && titles_[slot.entry - 1] == title)) {
            return at;
        }
    }
}

std::uint64_t TitleSet::hashOf(std::string_view title)
{
    return lf_hash(title);
}

void TitleSet::prefetch(std::uint64_t hash) const
{
    if (!slots_.empty()) {
        __builtin_prefetch(&slots_[static_cast<std::size_t>(hash) & (slots_.size() - 1)]);
    }
}

bool TitleSet::insert(std::string_view title)
{
    return insertHashed(title, lf_hash(title));
}

bool TitleSet::insertHashed(std::string_view title, std::uint64_t hash)
{
    // At most half full, so a probe always ends at a free slot.
    if (2 * (titles_.size() + 1) > slots_.size()) {
        // With 1024 slots the 513th title gets here, as 2 * 513 exceeds 1024.
        grow();
    }
    Slot& slot = slots_[find(title, hash)];
    if (slot.entry != 0) {
        return false;
    }
    titles_.emplace_back(title);
    slot.tag = static_cast<std::uint32_t>(hash >> lf_tagShift);
    slot.entry = static_cast<std::uint32_t>(titles_.size());
    return true;
}

bool TitleSet::contains(std::string_view title) const
{
    // find cannot run on a table without slots, hence the test first.
    return !slots_.empty() && slots_[find(title, lf_hash(title))].entry != 0;
}

void TitleSet::clear()
{
    titles_.clear();
    slots_.assign(slots_.size(), Slot{});
}

void TitleSet::grow()
{
    const std::size_t size = slots_.empty() ? lf_firstSlots : 2 * slots_.size();
    slots_.assign(size, Slot{});
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        // Hashed again from the stored title, since a slot keeps only the high half.
        const std::uint64_t hash = lf_hash(titles_[i]);
        Slot& slot = slots_[find(titles_[i], hash)];
        slot.tag = static_cast<std::uint32_t>(hash >> lf_tagShift);
        slot.entry = static_cast<std::uint32_t>(i + 1);
    }
}
