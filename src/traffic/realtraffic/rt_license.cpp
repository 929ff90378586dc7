#include "traffic/realtraffic/rt_license.h"

#include "foundation/error_codes.h"
#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "foundation/program_identity.h"
#include "foundation/program_paths.h"
#include "foundation/files/text_files.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

std::string g_rtLicense;

namespace {

// The key read from a file whose "License" member is missing or null.
constexpr const char* noMemberKey = "?";
constexpr std::size_t maskKeepLast = 4;
constexpr std::size_t maskWholeUpTo = 8;  // characters

// The first line of a text file; nullopt when it cannot be opened.
std::optional<std::string> lf_readFirstLine(const fs::path& path)
{
    TextFileReader reader;
    if (!reader.open(path)) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    reader.readLines(lines);
    return lines.empty() ? std::string() : lines.front();
}

// The parser's message without the input it quotes ("last read: '...'"): a
// damaged first line may hold the key itself.
std::string lf_parserTextWithoutInput(const std::exception& e)
{
    std::string text = e.what();
    if (const auto cut = text.find("; last read"); cut != std::string::npos) {
        text.erase(cut);
    }
    return text;
}

bool lf_isBlank(std::string_view line)
{
    // A UTF-8 byte-order mark alone leaves nothing to read either.
    if (line.starts_with("\xEF\xBB\xBF")) {
        line.remove_prefix(3);
    }
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The "License" member of one licence file: empty when the file cannot be
// opened or its first line is blank, "?" when the member is missing or null.
std::string lf_readRtLicense(const fs::path& path)
{
    const std::optional<std::string> line = lf_readFirstLine(path);
    if (!line || lf_isBlank(*line)) {
        return {};
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(*line);
        if (!j.is_object()) {
            (void)j.at("License");  // raises the parser's "not an object" error
        }
        const auto it = j.find("License");
        if (it == j.end() || it->is_null()) {
            return noMemberKey;
        }
        return it->get<std::string>();
    } catch (const nlohmann::json::exception& e) {
        throw zvk::UserErrorException(errc::unreadableRtLicense,
                                      fmt::format(fmt::runtime(errc::unreadableRtLicenseText), path.string(),
                                                  lf_parserTextWithoutInput(e)));
    }
}

// A key of the user's: neither empty, nor the placeholder, nor the "?" of a
// file without "License".
bool lf_isKey(const std::string& key)
{
    return !key.empty() && key != g_rtLicensePlaceholder && key != noMemberKey;
}

[[noreturn]] void lf_raiseTwoKeys(const fs::path& appFile, const std::string& a, const fs::path& localFile,
                                  const std::string& l)
{
    gf_logLine(fmt::format("\n{}Two different RT licenses found:", g_warningPrefix));
    gf_logLine(fmt::format("\"{}\" with \"{}\"", appFile.string(), gf_maskRtLicense(a)));
    gf_logLine(fmt::format("\"{}\" with \"{}\"", localFile.string(), gf_maskRtLicense(l)));
    gf_logLine("Delete the one that is outdated, probably from the RT app you are no longer using and updating?\n");
    throw zvk::UserErrorException(errc::twoRtLicenses, errc::twoRtLicensesText);
}

[[noreturn]] void lf_raiseNoKey()
{
    throw zvk::UserErrorException(errc::noRtLicense, fmt::format(fmt::runtime(errc::noRtLicenseText), g_programName));
}

}  // namespace

std::string gf_maskRtLicense(std::string_view key)
{
    std::string masked(key.size(), '*');
    if (key.size() > maskWholeUpTo) {
        masked.replace(key.size() - maskKeepLast, maskKeepLast, key.substr(key.size() - maskKeepLast));
    }
    return masked;
}

void gf_selectRtLicense()
{
    g_rtLicense.clear();
    const fs::path appFile = gf_rtAppLicenceFile();
    const fs::path& localFile = g_rtLicenceFile();
    // The throwing forms: a failed status query is the file-system error "exists".
    const bool appExists = fs::exists(appFile);
    const bool localExists = fs::exists(localFile);

    const std::string a = appExists ? lf_readRtLicense(appFile) : std::string();
    const std::string l = localExists ? lf_readRtLicense(localFile) : std::string();
    if (lf_isKey(a) && lf_isKey(l) && a != l) {
        lf_raiseTwoKeys(appFile, a, localFile, l);
    }
    // An app file without a key never hides the local file.
    const bool fromApp = lf_isKey(a) || !localExists;
    if (!appExists && !localExists) {
        lf_raiseNoKey();
    }
    const fs::path& chosen = fromApp ? appFile : localFile;
    const std::string& key = fromApp ? a : l;
    // The local file's "?" is taken as it is: the login then reports the refusal.
    if (lf_isKey(key) || (!fromApp && key == noMemberKey)) {
        g_rtLicense = key;
        gf_logLine(fmt::format("Your RealTraffic license was taken from \"{}\"", chosen.string()));
        return;
    }
    // Only an empty key, the placeholder or "?" reaches this line.
    gf_logLine(fmt::format("No valid RT license in your file: \"{}\", license: \"{}\"", chosen.string(), key));
    lf_raiseNoKey();
}

void gf_writeRtLicenseTemplate()
{
    nlohmann::ordered_json j;
    j["License"] = g_rtLicensePlaceholder;
    j["Name"] = "not relevant";
    const fs::path& localFile = g_rtLicenceFile();
    std::string error;
    if (!gf_writeTextFile(j.dump(), localFile, false, &error)) {
        gf_logWarning(fmt::format("could not write {}: {}", localFile.string(), error));
        return;
    }
    gf_logLine(fmt::format("A RealTraffic license file \"{}\" created to fill in your license", localFile.string()));
}
