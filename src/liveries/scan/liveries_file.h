#pragma once
// output/LiveriesScanned.xml: the result of the last livery scan, read back at
// a start without a scan.
//
//   <meta> ... </meta>
//   <liveries>
//     <liv airl="DLH" type="A320" title="..." atcid="D-AIPA"/>
//     <liv airl="FDX" type="B763" cargo="true" title="..." atcid=""/>
//   </liveries>
//
// The priority is not stored; "cargo" is written only for cargo liveries.

// Writes g_scannedLiveries to the file (nothing when the list is empty) and
// logs the count; a failed save (the last file stays whole) is logged by the
// save instead and not raised.
void gf_writeLiveriesXml();
// Replaces g_scannedLiveries by the file's liveries, each with priority 0 and
// taken as written. User errors 51 (missing or not XML), 52 (no "liveries"
// element) and 53 (no "liv" in it).
void gf_readLiveriesXml();
