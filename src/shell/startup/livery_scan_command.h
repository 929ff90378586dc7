#pragma once
// The start-up's livery step: the livery scan framed for the user (status
// line, banners in Log.txt), its folders taken from the settings, and
// SCAN_LIVERIES switched off once a scan has run to its end. Start-up thread.

// scan: the value of SCAN_LIVERIES. A manual scan without any lfolder setting
// is user error 48; the scan's own errors pass through (user error 53 when no
// livery is found at all). A scan cut short by an exit or stop leaves
// SCAN_LIVERIES on, so the next start scans again.
void gf_runLiveryScan(bool scan);
