#pragma once
// Fixture for the downloads from the maker's server: the settings fixture plus
// the local stand-in server serving a folder of the test's own, and
// DOWNLOAD_BASE_URL pointing at it. Archives are built in the test.

#include "foundation/settings/settings_catalogue.h"
#include "foundation/settings_fixture.h"
#include "foundation/files/zip_archive.h"
#include "standin_server.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace ztest {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;  // name ("x/" a folder), text

// Bytes that hardly deflate, so an archive holds many of them to spoil.
inline std::string incompressibleBytes()
{
    std::string bytes;
    std::uint32_t x = 12345;
    for (int i = 0; i < 20000; ++i) {
        x = x * 1664525U + 1013904223U;
        bytes += static_cast<char>(x >> 24);
    }
    return bytes;
}

// Flips a byte in the middle of the first entry's compressed data: the archive
// still opens, but reading that entry fails.
inline void spoilFirstEntry(const std::filesystem::path& zip)
{
    std::string bytes = readFile(zip);
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    const std::size_t dataStart = 30 + u16(26) + u16(28);  // after the local header, its name and extra field
    const std::size_t compressed = u16(18) | u16(20) << 16;
    ASSERT_GT(compressed, 100u);
    bytes[dataStart + compressed / 2] = static_cast<char>(bytes[dataStart + compressed / 2] ^ 0x5A);
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes;
}

class DownloadServerTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        std::filesystem::create_directories(serverRoot());
        server.serveDownloads(serverRoot());
        server.start();
        g_parDownloadBaseUrl.assign(server.downloadBaseUrl());
    }
    void TearDown() override
    {
        server.stop();
        g_parDownloadBaseUrl.assign("");
        SettingsTest::TearDown();
    }

    std::filesystem::path serverRoot() const { return root() / "server"; }

    // A file on the server, at its path below /downloads/.
    void serve(const std::string& path, const std::string& content) const { writeFile(serverRoot() / path, content); }
    void serveVersion(const std::string& folder, const std::string& version) const
    {
        serve(folder + "/version.json", version + "\r\n");
    }
    void serveZip(const std::string& path, const ZipEntries& entries) const
    {
        std::filesystem::create_directories((serverRoot() / path).parent_path());
        writeZip(serverRoot() / path, entries);
    }

    static void writeZip(const std::filesystem::path& path, const ZipEntries& entries)
    {
        ZipWriter zip(path);
        ASSERT_TRUE(zip.create());
        for (const auto& [name, text] : entries) {
            ASSERT_TRUE(name.back() == '/' ? zip.addFolder(name) : zip.addText(name, text));
        }
        ASSERT_TRUE(zip.close());
    }

    // The paths asked for below /downloads/, in order.
    std::vector<std::string> requestedPaths()
    {
        std::vector<std::string> paths;
        for (const auto& r : server.requests()) {
            paths.push_back(r.path.substr(std::string(standin::g_downloadsPrefix).size()));
        }
        return paths;
    }

    standin::StandinServer server;
};

}  // namespace ztest
