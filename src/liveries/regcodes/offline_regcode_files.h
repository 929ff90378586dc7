#pragma once
// The user's offline registration files: every regular file directly in
// input/my_regcodes whose extension is ".txt" in any letter case. Plain text,
// one entry a line, fields separated by ";":
//
//   title                  a don't-use title when longer than 8 characters
//   title;regs             the registrations (comma-separated, plain) use the livery
//   title;regs;#           the same, every registration special
//
// A line with a single registration marks it special too; a third field other
// than "#" makes the line ignored; four or more fields are a wrong format. The
// title must be the exact title of a scanned livery. The files are read in any
// encoding a Windows editor writes (UTF-8 with or without a byte-order mark,
// UTF-16).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// One-field lines up to this many characters are no title.
inline constexpr std::size_t g_maxIgnoredFieldLength = 8;
// The third field that makes every registration of the line special.
inline constexpr std::string_view g_allSpecialMark = "#";

// The offline files in name order, so that the replacement order between them
// does not depend on the folder listing. Empty when the folder does not exist.
std::vector<std::filesystem::path> gf_offlineRegcodeFiles();
// The offline files are to be read: the folder holds at least one regular file.
bool gf_haveOfflineRegcodeFiles();

// Adds the registrations of every offline file to g_regcodeTitles (after the
// registration-code file), one summary line per file in g_offlineRegcodeReport.
void gf_readOfflineRegcodeFiles();
