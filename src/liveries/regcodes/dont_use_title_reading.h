#pragma once
// Reading the don't-use titles (g_dontUseTitles) from the registration-code
// file and the user's offline files, at the start of a livery scan before any
// of its workers starts.

// Downloads and reads the registration-code file, then the offline files.
void gf_readDontUseTitles();
// The titles of input/temp.xml named without registrations.
void gf_readAigDontUseTitles();
// The one-field lines longer than 8 characters of the offline files.
void gf_readOfflineDontUseTitles();
