/*
 * Turns the text description of add-on airports into package folders. gf_parseAddonPackages splits
 * each line into words, and the first word decides which part of the latest package it fills; a
 * row line is expanded into one parking spot per number. gf_writeAddonPackages then writes a
 * manifest for each package and passes its airport to the BGL builder for the scenery file.
 * Parsing faults are thrown as exceptions that the parser rethrows with the line number in front.
 */
#include "addon_packages.h"

#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace datagen {

namespace {

constexpr double lf_millimetresPerFoot = 304.8;

// The named prefixes of parking names, by name code; the others are one letter each.
constexpr std::array<const char*, 10> lf_namedPrefixes{"", "r", "p", "np", "ep", "sep", "sp", "swp", "wp", "nwp"};
// Follows the ten table entries, whose codes are 0 to 9. Code 11 is not produced here, since
// single letters start at 12.
constexpr int lf_gPrefixCode = 10;
constexpr int lf_firstLetterCode = 12;  // 'A'

// Looks for "g" and the table entries first, so "p" gives 2 and "r" gives 1 rather than a letter
// code. Other single characters count on from 'A': "D" gives 12 + 3 = 15. The upper bound 't'
// gives 12 + 51 = 63, the largest value the 6-bit name field can hold.
int lf_prefixCode(const std::string& prefix)
{
    if (prefix == "g") {
        return lf_gPrefixCode;
    }
    for (std::size_t code = 0; code < lf_namedPrefixes.size(); ++code) {
        if (prefix == lf_namedPrefixes[code]) {
            return static_cast<int>(code);
        }
    }
    if (prefix.size() == 1 && prefix[0] >= 'A' && prefix[0] <= 't') {
        return lf_firstLetterCode + (prefix[0] - 'A');
    }
    throw std::runtime_error("no parking name prefix \"" + prefix + "\"");
}

int lf_spotType(const std::string& word)
{
    if (word == "ramp") {
        return 1;
    }
    if (word == "cargo") {
        return 5;
    }
    if (word == "gate") {
        return 9;
    }
    throw std::runtime_error("no stand type \"" + word + "\"");
}

std::vector<std::string> lf_words(const std::string& line)
{
    // Without a '#', find returns npos and substr keeps the whole line. A '#' inside a word also
    // starts a comment, so "A#1" leaves "A". Splitting on white space also removes the carriage
    // return of a Windows line end.
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// Joins everything after the key word with single spaces, so wider gaps in the description shrink
// to one. A key word standing alone gives an empty text.
std::string lf_rest(const std::vector<std::string>& words)
{
    std::string text;
    for (std::size_t i = 1; i < words.size(); ++i) {
        text += (i > 1 ? " " : "") + words[i];
    }
    return text;
}

// The count includes the key word, and the message therefore names one less. The words must not be
// empty, because words[0] is read for the message.
void lf_need(const std::vector<std::string>& words, std::size_t count)
{
    if (words.size() != count) {
        throw std::runtime_error("\"" + words[0] + "\" takes " + std::to_string(count - 1) + " fields");
    }
}

// After "row" come prefix, first and last number, stand type, radius, heading, and the latitude
// and longitude of the first and last stand. The stands between are spaced evenly: in a row from 1
// to 5, number 3 has t = 2 / 4 = 0.5 and lies halfway.
void lf_addRow(BglParkingList& list, const std::vector<std::string>& words)
{
    lf_need(words, 11);
    // Words are split at white space and cannot be empty, so "-" stands for having no prefix.
    const std::string prefix = words[1] == "-" ? "" : words[1];
    const int first = std::stoi(words[2]);
    const int last = std::stoi(words[3]);
    const double lat1 = std::stod(words[7]), lon1 = std::stod(words[8]);
    const double lat2 = std::stod(words[9]), lon2 = std::stod(words[10]);
    for (int number = first; number <= last; ++number) {
        // A row of one stand uses the first position; the division would otherwise be 0 by 0.
        const double t = last == first ? 0.0 : static_cast<double>(number - first) / (last - first);
        BglSpot spot = gf_spotNamed(prefix + std::to_string(number));
        spot.type = lf_spotType(words[4]);
        spot.radiusM = std::stof(words[5]);
        spot.headingDeg = std::stof(words[6]);
        spot.lat = lat1 + (lat2 - lat1) * t;
        spot.lon = lon1 + (lon2 - lon1) * t;
        list.spots.push_back(spot);
    }
}

}  // namespace

BglSpot gf_spotNamed(const std::string& name)
{
    // The digits must form one run that reaches the end of the name. "g12" splits into prefix "g"
    // (code 10) and number 12, and "17" into an empty prefix (code 0) and 17. "A" and "A1B" are
    // refused.
    const auto digits = name.find_first_of("0123456789");
    if (digits == std::string::npos || name.find_first_not_of("0123456789", digits) != std::string::npos) {
        throw std::runtime_error("no parking name \"" + name + "\"");
    }
    BglSpot spot;
    spot.nameCode = lf_prefixCode(name.substr(0, digits));
    spot.number = std::stoi(name.substr(digits));
    return spot;
}

std::vector<AddonPackage> gf_parseAddonPackages(std::istream& in)
{
    std::vector<AddonPackage> packages;
    BglParkingList* list = nullptr;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the file.
        ++lineNumber;
        const std::vector<std::string> words = lf_words(line);
        if (words.empty()) {
            continue;
        }
        // Wraps the handling of a single line, so that faults from the helpers and from std::stod
        // or std::stoi also get their line number.
        try {
            // The header "[package name]" arrives as two words, the second still ending in "]". A
            // folder name with a space makes three words and is not recognised as a header.
            if (words[0] == "[package" && words.size() == 2 && words[1].ends_with("]")) {
                packages.push_back({words[1].substr(0, words[1].size() - 1), {}, {}, {}});
                // The first row of the new package must open a parking list of its own; otherwise
                // its stands would go to the package before.
                list = nullptr;
                continue;
            }
            if (packages.empty()) {
                throw std::runtime_error("a line before the first package");
            }
            AddonPackage& package = packages.back();
            if (words[0] == "manufacturer") {
                package.manufacturer = lf_rest(words);
            } else if (words[0] == "creator") {
                package.creator = lf_rest(words);
            } else if (words[0] == "airport") {
                // The elevation is given in feet and cut to whole millimetres: 1 foot becomes 304,
                // not 304.8.
                lf_need(words, 3);
                package.airport.icao = words[1];
                package.airport.elevationMm = static_cast<std::int32_t>(std::stod(words[2]) * lf_millimetresPerFoot);
            } else if (words[0] == "helipad") {
                lf_need(words, 4);
                package.airport.subRecords.emplace_back(
                    BglHelipad{std::stod(words[1]), std::stod(words[2]), std::stof(words[3])});
            } else if (words[0] == "row") {
                if (list == nullptr) {
                    list = &std::get<BglParkingList>(package.airport.subRecords.emplace_back(BglParkingList{}));
                }
                lf_addRow(*list, words);
            } else {
                throw std::runtime_error("unknown line \"" + words[0] + "\"");
            }
        } catch (const std::exception& e) {
            throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + e.what());
        }
    }
    return packages;
}

void gf_writeAddonPackages(const std::vector<AddonPackage>& packages, const std::filesystem::path& community)
{
    for (const AddonPackage& package : packages) {
        const std::filesystem::path folder = community / package.folder;
        // Creates the package folder as well as the scenery folder, so both files below have a
        // place to go.
        std::filesystem::create_directories(folder / "scenery");
        nlohmann::json manifest = {{"title", package.airport.icao + " add-on airport"},
                                   {"manufacturer", package.manufacturer},
                                   {"creator", package.creator},
                                   {"content_type", "SCENERY"}};
        std::ofstream out(folder / "manifest.json", std::ios::binary | std::ios::trunc);
        out << manifest.dump(2) << "\n";
        // A file that could not be opened is noticed here too, because writing to a failed stream
        // leaves it failed.
        if (!out) {
            throw std::runtime_error("cannot write " + (folder / "manifest.json").string());
        }
        // A new BglFile already has one airport section starting at record 0, so adding the
        // airport record completes it.
        BglFile file;
        file.records.emplace_back(package.airport);
        gf_writeBytes(gf_bglBytes(file), (folder / "scenery" / (package.airport.icao + ".bgl")).string());
    }
}

}  // namespace datagen
