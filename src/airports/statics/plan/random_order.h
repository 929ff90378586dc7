#pragma once
// Random orders for the static parking, drawn from the calling thread's
// g_threadRng so that a seeded generator repeats them.

#include "foundation/thread_rng.h"

#include <cstddef>
#include <utility>
#include <vector>

// Fisher-Yates from the second element on: each element is swapped with a
// position drawn uniformly from 0 to its own index (the draw modulo the count).
template <class T>
void gf_shuffleWithThreadRng(std::vector<T>& items)
{
    for (std::size_t i = 1; i < items.size(); ++i) {
        const std::size_t j = static_cast<std::size_t>(g_threadRng()) % (i + 1);
        if (j != i) {
            std::swap(items[i], items[j]);
        }
    }
}
