/*
 * Names the publisher of a scenery file from the first source that knows one: two fixed words in
 * the path, the alias lookup on the path, then the manifest's manufacturer and creator. The
 * manifest is searched on disk only when the path gave no answer. Each outcome is logged, and a
 * publisher that stays "unknown" is a normal result, not an error.
 */
#include "airports/addon/publisher_search.h"

#include "airports/addon/package_manifest.h"
#include "airports/scan/scan_log.h"
#include "foundation/text/text_helpers.h"
#include "liveries/publisher_lookup.h"
#include "simlink/install/path_text.h"

#include <fmt/format.h>

PublisherInfo gf_findPublisher(const std::filesystem::path& bglPath)
{
    const std::string pathText = gf_utf8FromPath(bglPath);
    gf_addScanLogLine(fmt::format("\nTry find publisher in: {}", pathText));
    PublisherInfo info;
    if (gf_containsIcase(pathText, "microsoft-airport") || gf_containsIcase(pathText, "asobo-airport")) {
        gf_addScanLogLine(fmt::format("from filename => publisher {}", g_simaddonPublisher));
        info.publisher = g_simaddonPublisher;
        // Leaves before the manifest is read, so manufacturer and creator stay empty, as they do
        // for an alias found in the path.
        return info;
    }
    if (std::string publisher = gf_publisherOf(pathText); publisher != g_unknownPublisher) {
        gf_addScanLogLine(fmt::format("publisher \"{}\" found", publisher));
        info.publisher = std::move(publisher);
        return info;
    }
    const std::optional<ManifestInfo> manifest = gf_searchManifest(bglPath);
    if (!manifest) {
        gf_addScanLogLine(fmt::format("{}No publisher found", "===> "));
        return info;
    }
    // Copied before the lookups, so the caller gets both texts even when neither leads to a
    // publisher; a generated airport file carries them.
    info.manufacturer = manifest->manufacturer;
    info.creator = manifest->creator;
    // The manufacturer is asked first and wins when both texts would match. An empty text is not
    // looked up.
    if (!manifest->manufacturer.empty()) {
        if (std::string publisher = gf_publisherOf(manifest->manufacturer); publisher != g_unknownPublisher) {
            gf_addScanLogLine(fmt::format("from manifest.json: manufacturer \"{}\" => publisher \"{}\"",
                                          manifest->manufacturer, publisher));
            info.publisher = std::move(publisher);
            return info;
        }
    }
    if (!manifest->creator.empty()) {
        if (std::string publisher = gf_publisherOf(manifest->creator); publisher != g_unknownPublisher) {
            gf_addScanLogLine(
                fmt::format("from manifest.json creator \"{}\" => publisher \"{}\"", manifest->creator, publisher));
            info.publisher = std::move(publisher);
            return info;
        }
    }
    gf_addScanLogLine(
        fmt::format("no valid info found in manifest about publisher, manufacturer:\"{}\", creator:\"{}\"\\n  {}",
                    manifest->manufacturer, manifest->creator, pathText));
    return info;
}
