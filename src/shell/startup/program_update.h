#pragma once
// The check for a newer program release and the download of its installer.
// The program never runs what it downloaded: it only tells the user where the
// unpacked installer is (user error 99).

#include "foundation/version.h"

#include <filesystem>
#include <string_view>

class ZipArchive;
struct ZipEntry;

// The newest release named by the download server's release/version.json;
// 0.0.0 when it cannot be fetched. User error 160 without a download address.
Version gf_getProgramVersionOnline();

// The start-up's update check. Without a version file on the server it logs
// "Program Version file not found?" and returns; with no newer release it
// returns silently. A newer release's installer is downloaded and unpacked to
// install_new_version.exe and user error 99 asks the user to run it; when that
// fails the status line says so and the start-up goes on.
void gf_checkProgramUpdate();

// Downloads release/setup_Zavik_v<version>.zip and unpacks the archive's
// installer (its only file entry ending in ".exe") to install_new_version.exe.
// True only when that entry was written whole; the archive is removed either way.
bool gf_downloadInstaller(const Version& version);

// Streams the entry into install_new_version.exe in 512 KiB chunks through a
// temporary file, so a failed read leaves no installer behind; true when the
// whole entry was written.
bool gf_extractInstallerEntry(const ZipArchive& archive, const ZipEntry& entry,
                              const std::filesystem::path& archivePath);

// Whether an entry name is the installer's: a file name ending in ".exe" in
// any letter case (folders in the name split on "/" or "\").
bool gf_isInstallerEntryName(std::string_view name);

// The full path of install_new_version.exe, as user error 99 shows it.
std::filesystem::path gf_installerFullPath();
