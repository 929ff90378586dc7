#pragma once
// The maker of an add-on package, as its manifest.json names it.

#include <filesystem>
#include <optional>
#include <string>

struct ManifestInfo {
    std::string manufacturer;
    std::string creator;
};

// The manifest of the package that holds a scenery file. Below a "Community"
// folder that is the package folder's own manifest (its result stands, even
// an empty one); otherwise, or when the package folder has none, the first
// readable manifest in the folders from the root of the file system down to
// the file's own folder. Writes its scan-log lines; never throws: an error on
// the way (a folder that cannot be listed, a manifest that is no JSON or holds
// a value that is no text) gives the line "exception in lf_searchManifest: ..."
// and nothing.
std::optional<ManifestInfo> gf_searchManifest(const std::filesystem::path& bglPath);

// The file named exactly "manifest.json" directly in the folder; empty when
// there is none or the folder is not a directory. Listing errors are thrown.
std::filesystem::path gf_findManifestIn(const std::filesystem::path& folder);

// The "manufacturer" and "creator" texts of a manifest (missing, null, an
// empty object or array give ""); nothing when the file cannot be read or holds
// no line. Text that is no JSON, or another value than a text, is thrown.
std::optional<ManifestInfo> gf_readManifest(const std::filesystem::path& path);
