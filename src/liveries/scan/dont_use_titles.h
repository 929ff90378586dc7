#pragma once
// Livery titles the scan must skip: named by the registration-code file and the
// user's offline registration files, read at the start of every livery scan on
// the start-up thread before any worker starts, read-only while the workers
// run, emptied with the scan's reports. A set, so every section's test is a
// look-up and not a walk over thousands of titles.

#include <set>
#include <string>

extern std::set<std::string, std::less<>> g_dontUseTitles;
