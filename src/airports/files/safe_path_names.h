#pragma once
// Names that come from outside (airport codes from the user's list, publisher
// names from the downloaded data base, server paths from link files) and are
// turned into local paths. Each is checked before use, so no such name can
// lead out of the program's folders or hold a character a file name cannot.

#include <string>
#include <string_view>

// One file or folder name usable on every platform the program runs on: not
// empty, not "." or "..", no separator, none of < > : " | ? *, no control
// character, and not ending in a blank or a dot.
bool gf_isSafeNamePart(std::string_view name);
// The local folder of a name from outside (a publisher, a folder of a server
// path): the name without the blanks and dots it ends in, as Windows stores
// such a name, so "Some Studio Inc." keeps its learned files in "Some Studio
// Inc"; the same name always gives the same folder. Empty when what is left
// is no safe name part.
std::string gf_safeFolderName(std::string_view name);
// A path relative to the download server's folder of the simulator: parts
// separated by "/", each with a safe folder name once every "%20" is read as a
// blank (so it is not absolute and holds no "..").
bool gf_isSafeServerPath(std::string_view path);
