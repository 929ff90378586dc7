/*
 * Turns a parsed DataSource into the XML texts, zip archives and parking files the program reads.
 * The gf_*Xml functions build a pugixml document in memory and return it as text, and the two zip
 * writers wrap such a text as an archive's single entry. Codes in the data base and registrations
 * in the registration-code file pass through the gf_encrypt functions, while fixes, airports,
 * parking files and scanned liveries are written plainly. Parking files go straight to disk, and
 * writing them switches the global g_parMsfs2020, so that step leaves state behind. A failed write
 * is reported by throwing std::runtime_error.
 */
#include "data_files.h"

#include "airports/files/airport_file.h"
#include "airports/files/parking_file_writer.h"
#include "foundation/files/meta_block.h"
#include "foundation/files/zip_archive.h"
#include "foundation/geo.h"
#include "foundation/settings/settings_catalogue.h"
#include "liveries/code_scrambling.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <sstream>
#include <tuple>
#include <stdexcept>

namespace datagen {

namespace {

constexpr const char* lf_dbaseEntryName = "dbase.xml";
constexpr const char* lf_regcodesEntryName = "AIG-regcodes.xml";

// Scrambles each item on its own and then joins them, so the commas between items stay plain. A
// null scramble copies the items as they are, which airport lists use. An empty vector gives an
// empty string.
std::string lf_join(const std::vector<std::string>& items, std::string (*scramble)(std::string_view))
{
    std::string list;
    for (const auto& item : items) {
        if (!list.empty()) {
            list += ',';
        }
        list += scramble == nullptr ? item : scramble(item);
    }
    return list;
}

// An empty code never reaches the scrambler, so a registration without an airline, type or
// operator keeps an empty attribute.
std::string lf_scrambledOrEmpty(const std::string& code, std::string (*scramble)(std::string_view))
{
    return code.empty() ? std::string() : scramble(code);
}

std::string lf_text(const pugi::xml_document& doc)
{
    // A document that already holds a declaration node is saved with that one, which is why the
    // builders append it before anything else.
    std::ostringstream out;
    doc.save(out);
    return out.str();
}

// The server's archives hold their file as the only entry.
void lf_writeOneEntryZip(const std::filesystem::path& zipPath, const char* entryName, const std::string& text)
{
    ZipWriter writer(zipPath);
    // The conditions run in order and stop at the first failure. The result of close() counts too,
    // so an archive that could not be finished throws instead of passing as written.
    if (!writer.create() || !writer.addText(entryName, text) || !writer.close()) {
        throw std::runtime_error("cannot write " + zipPath.string());
    }
}

// Builds the nested form section, child, attribute, with the whole list in that one attribute. The
// section is written even for an empty list. The joined string is a temporary, which is fine
// because pugixml copies the value on assignment.
void lf_listSection(pugi::xml_document& doc, const char* section, const char* child, const char* attribute,
                    const std::vector<std::string>& items, std::string (*scramble)(std::string_view))
{
    doc.append_child(section).append_child(child).append_attribute(attribute) = lf_join(items, scramble).c_str();
}

// The category is the index into lf_categoryNames in data_source.cpp, from 0 for light to 5 for
// rotorcraft. Codes keep the order of the source.
std::vector<std::string> lf_typesOfCategory(const DataSource& source, int category)
{
    std::vector<std::string> codes;
    for (const auto& type : source.types) {
        if (type.category == category) {
            codes.push_back(type.code);
        }
    }
    return codes;
}

// Unlike lf_listSection, this writes one child per publisher. The airport entries keep their count
// suffix, so "EHAM2" is written as it stands.
void lf_thirdParties(pugi::xml_document& doc, const char* section, const char* child,
                     const std::vector<ThirdParty>& entries)
{
    pugi::xml_node node = doc.append_child(section);
    for (const auto& entry : entries) {
        pugi::xml_node e = node.append_child(child);
        e.append_attribute("pub") = entry.pub.c_str();
        e.append_attribute("arpts") = lf_join(entry.arpts, nullptr).c_str();
    }
}

// Collects the airport's stands by exact code. The publisher is only a label: stock, simaddon and
// third-party files of one airport hold the same stands.
AirportFile lf_parkingFile(const DataSource& source, const Airport& airport, const std::string& publisher)
{
    AirportFile file;
    file.icao = airport.code;
    file.airportName = airport.name;
    file.publisher = publisher;
    file.altitude = static_cast<std::int32_t>(airport.altFt);
    for (const StandSource& s : source.stands) {
        if (s.airport == airport.code) {
            // The source gives headings in degrees and the file wants radians. A stand without a
            // heading gets g_noHeadingRad, so a missing heading is not taken for 0 degrees.
            const double heading = s.headingDeg ? *s.headingDeg * g_degToRad : g_noHeadingRad;
            // The three flags stand for cargo, ramp and heli. A "gate" stand sets none of them, so
            // a new stand kind would pass as a gate here until it is handled.
            file.stands.emplace_back(s.id, std::vector<StandOption>{}, s.lat, s.lon, heading, s.radiusM,
                                     s.kind == "cargo", s.kind == "ramp", s.kind == "heli");
        }
    }
    return file;
}

// An entry without a count matches as well, since a code starts with itself.
bool lf_lists(const std::vector<std::string>& codes, const std::string& icao)
{
    // Third-party lists give each code followed by a count ("EHAM2").
    return std::any_of(codes.begin(), codes.end(), [&](const std::string& c) { return c.starts_with(icao); });
}

}  // namespace

// Builds the data base in a fixed order of sections. Type codes use gf_encryptType, airline and
// operator codes gf_encryptAirline, and registrations gf_encryptRegcode; publisher names and
// airport lists stay plain.
std::string gf_dbaseXml(const DataSource& source)
{
    pugi::xml_document doc;
    doc.append_child(pugi::node_declaration).append_attribute("version") = "1.0";

    std::vector<std::string> allTypes;
    for (const auto& type : source.types) {
        allTypes.push_back(type.code);
    }
    // This list has the types of all categories. Light types have no section of their own below,
    // so this is the only category-related list that names them.
    lf_listSection(doc, "aircrafts", "aircraft", "types", allTypes, gf_encryptType);
    // The numbers must follow the order of lf_categoryNames: 4 is highperf, 3 heavy, 2 large, 1
    // buzjet and 5 rotorcraft. Reordering those names would put types into the wrong sections.
    lf_listSection(doc, "high_performance", "hpf", "types", lf_typesOfCategory(source, 4), gf_encryptType);
    lf_listSection(doc, "heavy", "hvy", "types", lf_typesOfCategory(source, 3), gf_encryptType);
    lf_listSection(doc, "large", "lar", "types", lf_typesOfCategory(source, 2), gf_encryptType);
    lf_listSection(doc, "buzjet", "bzj", "types", lf_typesOfCategory(source, 1), gf_encryptType);
    lf_listSection(doc, "rotorcraft", "rot", "types", lf_typesOfCategory(source, 5), gf_encryptType);
    lf_listSection(doc, "cargo_types", "cargo_type", "types", source.cargoTypes, gf_encryptType);

    pugi::xml_node similar = doc.append_child("similar_types");
    for (const auto& group : source.similarGroups) {
        similar.append_child("similar").append_attribute("types") = lf_join(group, gf_encryptType).c_str();
    }

    lf_listSection(doc, "ICAO_airlines", "ICAO", "codes", source.airlines, gf_encryptAirline);
    lf_listSection(doc, "cargo_operators", "ICAO", "codes", source.cargoOperators, gf_encryptAirline);

    pugi::xml_node publishers = doc.append_child("publishers");
    for (const auto& names : source.publishers) {
        publishers.append_child("pub").append_attribute("names") = names.c_str();
    }

    pugi::xml_node wingspans = doc.append_child("wingspans");
    for (const auto& type : source.types) {
        // A type whose wingspan is "-" in the source has no value here and gets no element, rather
        // than a width of zero.
        if (type.wingspanM) {
            pugi::xml_node e = wingspans.append_child("wingspan");
            e.append_attribute("type") = gf_encryptType(type.code).c_str();
            e.append_attribute("meters") = fmt::format("{}", *type.wingspanM).c_str();
        }
    }

    lf_listSection(doc, "simaddons20", "simaddon20", "arpts", source.simaddons20, nullptr);
    lf_thirdParties(doc, "thirdparties20", "thirdpartie20", source.thirdParties20);
    lf_thirdParties(doc, "thirdparties24", "thirdpartie24", source.thirdParties24);

    pugi::xml_node dbase = doc.append_child("dbase");
    for (const auto& r : source.registrations) {
        pugi::xml_node e = dbase.append_child("db");
        e.append_attribute("reg") = gf_encryptRegcode(r.reg).c_str();
        e.append_attribute("airl") = lf_scrambledOrEmpty(r.airline, gf_encryptAirline).c_str();
        e.append_attribute("type") = lf_scrambledOrEmpty(r.type, gf_encryptType).c_str();
        e.append_attribute("opr") = lf_scrambledOrEmpty(r.operatorCode, gf_encryptAirline).c_str();
        // Cargo is always written here, as "1" or "0", while the scanned-livery file writes "true"
        // or leaves the attribute out.
        e.append_attribute("cargo") = r.cargo ? "1" : "0";
    }
    return lf_text(doc);
}

std::string gf_fixesXml(const DataSource& source)
{
    pugi::xml_document doc;
    doc.append_child(pugi::node_declaration).append_attribute("version") = "1.0";
    pugi::xml_node fixes = doc.append_child("fixes");
    for (const auto& [wrong, correct] : source.typeFixes) {
        pugi::xml_node e = fixes.append_child("fix");
        e.append_attribute("wrong") = wrong.c_str();
        e.append_attribute("correct") = correct.c_str();
    }
    // The pairs hold pointers to the lists, so the lists are not copied. These fixes give only the
    // wrong code, with no correct one: the section it stands in tells which kind of fix it is.
    for (const auto& [section, codes] : {std::pair{"PVT_fixes", &source.pvtFixes},
                                         std::pair{"GOV_fixes", &source.govFixes}}) {
        pugi::xml_node node = doc.append_child(section);
        for (const auto& code : *codes) {
            node.append_child("fix").append_attribute("wrong") = code.c_str();
        }
    }
    return lf_text(doc);
}

std::string gf_airportsXml(const DataSource& source)
{
    pugi::xml_document doc;
    doc.append_child(pugi::node_declaration).append_attribute("version") = "1.0";
    pugi::xml_node airports = doc.append_child("airports");
    for (const auto& a : source.airports) {
        pugi::xml_node e = airports.append_child("airport");
        e.append_attribute("code") = a.code.c_str();
        if (!a.iata.empty()) {
            e.append_attribute("iata") = a.iata.c_str();
        }
        // fmt's "{}" writes the shortest digits that read back as the same number and ignores the
        // locale, so the decimal sign is a point on any system.
        e.append_attribute("lat") = fmt::format("{}", a.lat).c_str();
        e.append_attribute("lon") = fmt::format("{}", a.lon).c_str();
        e.append_attribute("alt") = fmt::format("{}", a.altFt).c_str();
    }
    return lf_text(doc);
}

std::string gf_airportNamesXml(const DataSource& source)
{
    pugi::xml_document doc;
    doc.append_child(pugi::node_declaration).append_attribute("version") = "1.0";
    pugi::xml_node names = doc.append_child("AirportNames");
    for (const auto& a : source.airports) {
        pugi::xml_node e = names.append_child("airport");
        e.append_attribute("name") = a.name.c_str();
        e.append_attribute("ICAO") = a.code.c_str();
    }
    return lf_text(doc);
}

void gf_writeDbaseZip(const DataSource& source, const std::filesystem::path& zipPath)
{
    lf_writeOneEntryZip(zipPath, lf_dbaseEntryName, gf_dbaseXml(source));
}

std::string gf_regcodesXml(const DataSource& source)
{
    pugi::xml_document doc;
    doc.append_child(pugi::node_declaration).append_attribute("version") = "1.0";
    pugi::xml_node root = doc.append_child("AIG-regcodes");
    for (const RegcodeSource& r : source.regcodes) {
        pugi::xml_node livery = root.append_child("livery");
        livery.append_attribute("title") = r.title.c_str();
        // Both attributes are left out when they have nothing to say: a title with only the
        // special mark has no reg, and an ordinary one has no special.
        if (!r.regs.empty()) {
            livery.append_attribute("reg") = lf_join(r.regs, gf_encryptRegcode).c_str();
        }
        if (r.special) {
            livery.append_attribute("special") = "1";
        }
    }
    return lf_text(doc);
}

void gf_writeRegcodesZip(const DataSource& source, const std::filesystem::path& zipPath)
{
    lf_writeOneEntryZip(zipPath, lf_regcodesEntryName, gf_regcodesXml(source));
}

std::string gf_liveriesScannedXml(const DataSource& source)
{
    pugi::xml_document doc;
    doc.append_child(pugi::node_declaration).append_attribute("version") = "1.0";
    // The meta block is added before the liveries element, and failing to add it throws, so no
    // text without it is returned.
    if (!gf_addMeta(doc, g_metaCopyright.valueCopy(), true)) {
        throw std::runtime_error("cannot add the meta block");
    }
    pugi::xml_node liveries = doc.append_child("liveries");
    for (const LiverySource& l : source.liveries) {
        pugi::xml_node liv = liveries.append_child("liv");
        liv.append_attribute("airl") = l.airline.c_str();
        liv.append_attribute("type") = l.type.c_str();
        if (l.cargo) {
            liv.append_attribute("cargo") = "true";
        }
        liv.append_attribute("title") = l.title.c_str();
        liv.append_attribute("atcid") = l.atcId.c_str();
    }
    return lf_text(doc);
}

}  // namespace datagen

namespace datagen {

// Goes through the airports in source order and for each writes stock, simaddon, then the MSFS and
// MSFS2024 third-party files. The returned paths follow that order.
std::vector<std::string> gf_writeParkingFiles(const DataSource& source, const std::filesystem::path& serverDir)
{
    std::vector<std::string> written;
    // Every file goes through this lambda, which keeps the steps in order: make the folder, set
    // the simulator flag, write, and record the path only after the write succeeded.
    const auto write = [&](const AirportFile& file, const std::string& relative, bool msfs2020) {
        const std::filesystem::path path = serverDir / relative;
        std::filesystem::create_directories(path.parent_path());
        // The meta block names the simulator the archive serves.
        g_parMsfs2020.value = msfs2020;
        if (!gf_writeAirportFile(file, path, false)) {
            throw std::runtime_error("cannot write " + path.string());
        }
        written.push_back(relative);
    };
    for (const Airport& airport : source.airports) {
        // An airport without stands gets no file at all, even when a publisher lists it.
        if (std::none_of(source.stands.begin(), source.stands.end(),
                         [&](const StandSource& s) { return s.airport == airport.code; })) {
            continue;
        }
        const std::string name = airport.code + ".xml";
        write(lf_parkingFile(source, airport, "stock"), "MSFS/archive/stock/" + name, true);
        if (lf_lists(source.simaddons20, airport.code)) {
            write(lf_parkingFile(source, airport, "simaddon"), "MSFS/archive/simaddon/" + name, true);
        }
        // Ties each third-party list to its server folder and simulator flag. A publisher P in the
        // 2024 list with "EHAM2" gives MSFS2024/archive/thirdparty/P/EHAM.xml, written with the
        // flag false.
        for (const auto& [list, folder, msfs2020] :
             {std::tuple{&source.thirdParties20, "MSFS", true}, std::tuple{&source.thirdParties24, "MSFS2024", false}}) {
            for (const ThirdParty& party : *list) {
                if (lf_lists(party.arpts, airport.code)) {
                    write(lf_parkingFile(source, airport, party.pub),
                          std::string(folder) + "/archive/thirdparty/" + party.pub + "/" + name, msfs2020);
                }
            }
        }
    }
    // The flag is global and the last file may have set it to false. It ends as true whatever it
    // was on entry.
    g_parMsfs2020.value = true;
    return written;
}

}  // namespace datagen
