/*
 * Holds the shared set of titles that make no livery.
 */
#include "liveries/scan/dont_use_titles.h"

std::set<std::string, std::less<>> g_dontUseTitles;
