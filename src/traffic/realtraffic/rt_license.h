#pragma once
// The user's RealTraffic licence key: read from the RealTraffic app's own
// licence file or from the program's RealTraffic.lic, and the template the user
// fills in. The key is a credential: it is only ever sent in the login body,
// never logged, shown or written (log lines show it masked).

#include <string>
#include <string_view>

// The chosen key; emptied and set by gf_selectRtLicense, read by the login.
extern std::string g_rtLicense;

// The value of "License" in the template; a file still holding it has no key.
inline constexpr const char* g_rtLicensePlaceholder = "fill in your license here";

// Chooses between the app's file and the local one and sets g_rtLicense.
// User errors 899 (no key), 900 (two different keys), 901 (a file that cannot be read).
void gf_selectRtLicense();

// Writes {"License":"fill in your license here","Name":"not relevant"} to the
// local RealTraffic.lic (no line end) and logs that it did.
void gf_writeRtLicenseTemplate();

// The key for a log line: every character but the last four as "*"; a key of
// eight characters or fewer is masked whole, so a short key is never logged.
std::string gf_maskRtLicense(std::string_view key);
