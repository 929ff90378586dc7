#pragma once
// The process entry: single-instance guard, log, then the window's life.

// Returns the process exit code: -1 when another instance runs, 1 when Log.txt
// cannot be created. Once the window has run, the process ends here with the
// message loop's code, without static destruction (program threads may still run).
int gf_processEntry();
