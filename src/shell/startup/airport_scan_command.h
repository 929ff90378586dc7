#pragma once
// The add-on airport scan as the start-up runs it when SCAN_AIRPORTS is set:
// the status and the banners, the airport names for the scan, the emptied
// folders the scan fills again, and SCAN_AIRPORTS switched off when the scan
// ran to its end.

// Start-up thread. Errors of the scan pass through to the start-up's handler.
void gf_runAirportScan();
