#pragma once
// A download server that holds no file, for tests of code that fetches the
// maker's files on its way (the livery scan asks for the registration-code
// archive): every download fails at once and the code goes on without it.

#include "foundation/settings/settings_catalogue.h"
#include "standin_server.h"

#include <filesystem>

namespace ztest {

class EmptyDownloadServer {
public:
    // Serves the empty folder (made here) and points DOWNLOAD_BASE_URL at it.
    void start(const std::filesystem::path& emptyFolder)
    {
        std::filesystem::create_directories(emptyFolder);
        server_.serveDownloads(emptyFolder);
        server_.start();
        g_parDownloadBaseUrl.assign(server_.downloadBaseUrl());
    }
    void stop()
    {
        server_.stop();
        g_parDownloadBaseUrl.assign("");
    }

private:
    standin::StandinServer server_;
};

}  // namespace ztest
