#pragma once
// The livery scan of the start-up: it scans the installed AI liveries (or,
// without a scan, reads back output/LiveriesScanned.xml) and hands them to the
// livery index. Start-up thread.

#include <string>
#include <vector>

// With scan: walks the folders (with automatic, the AI-traffic packages of the
// simulator's Community folder are appended to them), corrects the liveries
// from the data base, drops those of lower priority when prioritize is set,
// writes the reports and output/LiveriesScanned.xml and builds the index.
// Without scan: reads the file back and builds the index.
//
// Returns false when an exit or stop cut the scan short: nothing is written or
// built then and the scan's lists are empty, so the next start scans again;
// true otherwise. No livery at all is user error 53; the read-back's errors
// are those of the file (51, 52, 53).
bool gf_scanLiveries(bool scan, bool automatic, bool prioritize, std::vector<std::string>& folders);
