#pragma once
// The data archives of the download server: the aircraft data base and the
// registration codes, each fetched, unpacked into a target file and deleted.
// Called by the data base's and the registration codes' readers.

#include <filesystem>

// GET <download base>dbase/dbase.zip into dbase.zip and write the text of its
// last file entry to target. False (with a warning) when the download fails or
// the archive cannot be unpacked; the target is then removed.
bool gf_updateDbase(const std::filesystem::path& target);
// The same for aig/AIG-regcodes.zip.
bool gf_updateAigRegcodes(const std::filesystem::path& target);
