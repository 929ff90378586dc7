/*
 * Keeps a mutex-guarded queue of reply faults; take hands out the oldest one that fits a path and
 * uses up its count.
 */
#include "reply_knobs.h"

namespace standin {

void ReplyKnobs::add(ReplyFault fault)
{
    if (fault.count == 0) {
        return;
    }
    std::lock_guard lock(mutex_);
    faults_.push_back(std::move(fault));
}

void ReplyKnobs::clear()
{
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::optional<ReplyFault> ReplyKnobs::take(const std::string& path)
{
    std::lock_guard lock(mutex_);
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (path.compare(0, it->pathPrefix.size(), it->pathPrefix) != 0) {
            continue;
        }
        ReplyFault fault = *it;
        // A negative count is never lowered, so such a fault stays until clear.
        if (it->count > 0 && --it->count == 0) {
            faults_.erase(it);
        }
        return fault;
    }
    return std::nullopt;
}

}  // namespace standin
