#pragma once
// The one rule for every transfer of the program (downloads and the RealTraffic
// service): https, or plain http only to this machine (127.0.0.1, localhost,
// [::1]: the local stand-ins). Nothing else, not even a redirect, is taken, so
// an installer or a licence key never travels in clear to another host.

#include <curl/curl.h>

#include <string_view>

// True when the address names this machine.
bool gf_isThisMachineAddress(std::string_view url);
// True when the rule allows a transfer from or to the address.
bool gf_transferAllowed(std::string_view url);
// Sets libcurl's allowed protocols (https, and http too for this machine) and
// its redirect protocols (https only) for a transfer of the address; with
// these libcurl refuses anything else before it connects.
void gf_restrictTransferProtocols(CURL* handle, std::string_view url);
