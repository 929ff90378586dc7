/*
 * Holds the aircraft type services as a shared pointer to a constant record behind a mutex, so a
 * reader's copy stays valid while another thread sets a replacement.
 */
#include "simlink/user/user_type_lookup.h"

#include <mutex>

namespace {
std::mutex lf_lookupMutex;  // a leaf: held only to copy the pointer
std::shared_ptr<const UserTypeLookup> lf_lookup;
}  // namespace

void gf_setUserTypeLookup(UserTypeLookup lookup)
{
    const bool complete = lookup.halfWingspanNm && lookup.categoryName && lookup.maxHalfWingspanNm;
    auto fresh = complete ? std::make_shared<const UserTypeLookup>(std::move(lookup)) : nullptr;
    std::lock_guard lock(lf_lookupMutex);
    lf_lookup = std::move(fresh);
}

std::shared_ptr<const UserTypeLookup> gf_userTypeLookup()
{
    std::lock_guard lock(lf_lookupMutex);
    return lf_lookup;
}
