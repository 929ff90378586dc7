#pragma once
// Bringing the settings and files of an older release up to date.

// Called by the start-up load right after every setting was read and before the
// lateral range is derived. An empty PROGRAM_VERSION is a first run: the
// version is stored and a RealTraffic.lic provided (a copy of the RealTraffic
// app's, else the template; one already in the working folder is kept). A newer
// program than the stored version removes what the older release left
// (install_new_version.exe; below 10.0.0 the MSFS 2024 links, with both scans
// switched on), the obsolete keys and the old MAX_LIVE default 300. Raises
// std::filesystem::filesystem_error ("copy_file", "remove", ...).
void gf_applyVersionUpdate();
