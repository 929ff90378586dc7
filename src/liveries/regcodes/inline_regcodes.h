#pragma once
// In-line registration codes: the ATC id that a scanned livery declares itself,
// the first source of g_regcodeTitles.

// Walks g_scannedLiveries in list order and maps every ATC id to its livery's
// title in the index. When two liveries declare one ATC id for different titles
// the first keeps it: the later livery's ATC id is cleared and the clash goes to
// output/errors/InlineRegcodes.txt. Runs once the livery index is built.
void gf_collectInlineRegcodes();
