#pragma once
// The process entry: single-instance guard, log, then the window's life.

// Returns the process exit code: -1 when another instance runs, 1 when Log.txt
// cannot be created.
int gf_processEntry();
