/*
 * Maps the location of an airport file to the place of its learned counterpart. A server path and
 * a local path are rewritten as text in different ways, and both results then pass through
 * lf_insideLearned. That last step compares whole path parts and checks each name below the
 * learned folder, so the text replacements need not guard against odd input themselves. An empty
 * path means that there is no learned file for the location.
 */
#include "airports/files/learned_file_path.h"

#include "airports/files/airport_file_names.h"
#include "airports/files/safe_path_names.h"

#include <string>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view lf_archive = "archive";
constexpr std::string_view lf_airports = "airports";

bool lf_replaceFirst(std::string& text, std::string_view what, std::string_view by)
{
    const std::size_t at = text.find(what);
    if (at == std::string::npos) {
        return false;
    }
    text.replace(at, what.size(), by);
    return true;
}

void lf_replaceAll(std::string& text, std::string_view what, std::string_view by)
{
    // Goes on behind the inserted text, so a replacement that contains the searched text cannot
    // loop for ever.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size())) {
        text.replace(at, what.size(), by);
    }
}

// The path when it lies inside the learned folder and every part below it is a safe name; else empty.
fs::path lf_insideLearned(const std::string& text, const fs::path& learned)
{
    const fs::path path(text);
    auto part = path.begin();
    for (const fs::path& learnedPart : learned) {
        // Compared part by part, not as a text prefix: a folder "learnedX" does not pass for
        // "learned".
        if (part == path.end() || *part != learnedPart) {
            return {};
        }
        ++part;
    }
    // The learned folder itself is no file path; at least one part has to follow it.
    if (part == path.end()) {
        return {};
    }
    // An empty publisher leaves "thirdparty//": its files lie in thirdparty itself, as on Windows.
    fs::path result = learned;
    for (; part != path.end(); ++part) {
        // The result is built from the names this call returns, not from the original parts.
        const std::string folder = gf_safeFolderName(part->string());
        if (folder.empty()) {
            return {};
        }
        result /= folder;
    }
    return result;
}

}  // namespace

fs::path gf_learnedFilePath(std::string_view location, std::string_view publisher)
{
    const fs::path learned = gf_learnedFolder();
    std::string text(location);
    // With the 2020 folders "archive/thirdparty/My%20Pub/ABCD.xml" becomes
    // "airports/learned/thirdparty/My Pub/ABCD.xml". The publisher is already in the path, so the
    // parameter is not used.
    if (lf_replaceFirst(text, lf_archive, learned.generic_string())) {
        // Blanks are restored before the check, so that it sees the names as they will be on disk.
        lf_replaceAll(text, "%20", " ");
        return lf_insideLearned(text, learned);
    }
    if (!text.starts_with(lf_airports)) {
        return {};
    }
    const std::string publisherFolder = gf_safeFolderName(publisher);
    // An empty publisher is allowed, but one that yields no folder name is refused, as its files
    // would otherwise land in thirdparty itself.
    if (!publisher.empty() && publisherFolder.empty()) {
        return {};
    }
    text.replace(0, lf_airports.size(), learned.generic_string());
    const std::string thirdparty = "thirdparty/" + publisherFolder;
    // The longer name is tried first: replacing "my_thirdparty" inside "my_thirdparty2024" would
    // leave "2024" hanging on the publisher. For publisher "Pub",
    // "airports/my_thirdparty2024/ABCD.xml" ends in "thirdparty/Pub/ABCD.xml".
    if (!lf_replaceFirst(text, "my_thirdparty2024", thirdparty)) {
        lf_replaceFirst(text, "my_thirdparty", thirdparty);
    }
    if (!lf_replaceFirst(text, "my_simaddon2024", "simaddon")) {
        lf_replaceFirst(text, "my_simaddon", "simaddon");
    }
    return lf_insideLearned(text, learned);
}
