#pragma once
// The livery scan's report files, under output/errors (what the scan refused
// or fixed) and output/info (what it noted or changed), with a summary in the
// log. Written after the walk from the collectors (scan_reports.h).

// Deletes the previous scan's report files, output/LiveriesScanned.xml and the
// output/errors folder; a failure is logged and ends the deleting there.
void gf_deleteScanReports();
// One file per non-empty collector (sorted, but for the fixes and the
// conversions, which keep their order) and its summary line. Never throws: a
// failure ends the writing there.
void gf_writeScanReports();
