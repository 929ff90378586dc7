#pragma once
// The base addresses of the two outside services, both settings in
// parameters.xml (RT_BASE_URL, DOWNLOAD_BASE_URL).

#include <string>

// The RealTraffic service's address (scheme and host, no trailing "/"); the
// request paths are appended to it. User error 161 when the setting is empty.
std::string gf_rtBaseUrl();
// The download server's address, ending in "/downloads/"; the server paths are
// appended to it. It has no default: user error 160 when it is empty.
std::string gf_downloadBaseUrl();
