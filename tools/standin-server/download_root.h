#pragma once
// The download server: plain GETs of the files under a folder, at a prefix
// ("/downloads/release/version.json" is <root>/release/version.json). A path
// that leaves the folder, or names no regular file, is answered 404.

#include <filesystem>
#include <httplib.h>
#include <optional>
#include <string>

namespace standin {

class StandinServer;

class DownloadRoot {
public:
    DownloadRoot(StandinServer& server, std::filesystem::path root, std::string prefix);

    const std::filesystem::path& root() const { return root_; }
    const std::string& prefix() const { return prefix_; }

    // The file a path below the prefix names; nullopt when it names none.
    std::optional<std::filesystem::path> resolve(const std::string& relative) const;

private:
    void handle(const httplib::Request& request, httplib::Response& response);

    StandinServer& server_;
    std::filesystem::path root_;
    std::string prefix_;
};

}  // namespace standin
