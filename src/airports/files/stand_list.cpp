/*
 * Holds the list of stands and finds one by number or by id. The pointers and iterators handed out
 * point into the vector, so they must not be kept across a change of the list.
 */
#include "airports/files/stand_list.h"

#include <algorithm>

std::vector<Stand> g_stands;

Stand* gf_standByNumber(std::int32_t number)
{
    if (number <= 0) {
        return nullptr;
    }
    // Numbers are places in the list once a file is loaded: look there first.
    const auto place = static_cast<std::size_t>(number - 1);
    // Number 5 is looked for at index 4; its number is compared too, and on a mismatch the whole
    // list is searched.
    if (place < g_stands.size() && g_stands[place].number == number) {
        return &g_stands[place];
    }
    const auto it = std::find_if(g_stands.begin(), g_stands.end(), [&](const Stand& s) { return s.number == number; });
    return it == g_stands.end() ? nullptr : &*it;
}

bool gf_markStandFree(std::int32_t number)
{
    Stand* stand = gf_standByNumber(number);
    if (stand == nullptr) {
        return false;
    }
    stand->taken = false;
    return true;
}

std::vector<Stand>::iterator gf_findStandById(std::string_view id)
{
    return std::find_if(g_stands.begin(), g_stands.end(), [id](const Stand& s) { return s.id == id; });
}
