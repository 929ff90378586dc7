/*
 * Answers GETs below a prefix with the files under a root folder. The constructor registers one
 * route whose capture is the relative path; resolve turns that into a canonical file or nothing,
 * and handle sends the file's bytes or a 404 through the server's reply. The route's handler
 * captures this, so the object must stay where it is for as long as the server can call it.
 */
#include "download_root.h"

#include "standin_server.h"

#include <fstream>
#include <iterator>
#include <string_view>

namespace fs = std::filesystem;

namespace standin {

namespace {

constexpr int lf_notFound = 404;
constexpr const char* lf_fileContentType = "application/octet-stream";

// The prefix as a literal in the server's route pattern.
std::string lf_regexEscape(const std::string& text)
{
    // The prefix goes into a regular expression, where "." would otherwise fit any character:
    // "/a.b/" becomes "/a\.b/".
    std::string escaped;
    for (const char c : text) {
        if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

}  // namespace

DownloadRoot::DownloadRoot(StandinServer& server, fs::path root, std::string prefix)
    : server_(server), root_(std::move(root)), prefix_(std::move(prefix))
{
    server_.http().Get(lf_regexEscape(prefix_) + "(.*)",
                       [this](const httplib::Request& request, httplib::Response& response) {
                           handle(request, response);
                       });
}

std::optional<fs::path> DownloadRoot::resolve(const std::string& relative) const
{
    if (relative.empty() || relative.find('\\') != std::string::npos || relative.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    const fs::path rel(relative);
    if (rel.is_absolute()) {
        return std::nullopt;
    }
    for (const auto& part : rel) {
        if (part == "..") {
            return std::nullopt;
        }
    }
    std::error_code ec;
    const fs::path file = fs::weakly_canonical(root_ / rel, ec);
    const fs::path base = fs::weakly_canonical(root_, ec);
    if (ec) {
        return std::nullopt;
    }
    // Links must not lead out of the folder either.
    const auto [baseEnd, fileAt] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    // The comparison goes component by component, so with a base of /srv/a the file /srv/ab/x
    // stops at "ab" and is refused, though its text begins with the base's.
    if (baseEnd != base.end() || !fs::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    return file;
}

void DownloadRoot::handle(const httplib::Request& request, httplib::Response& response)
{
    const auto file = resolve(request.matches[1].str());
    std::ifstream in;
    if (file) {
        in.open(*file, std::ios::binary);
    }
    if (!in.is_open()) {
        server_.reply(request, response, "", "text/plain", lf_notFound);
        return;
    }
    // The whole file is held in memory for the reply.
    std::string body{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    server_.reply(request, response, std::move(body), lf_fileContentType);
}

}  // namespace standin
