#include "community_liveries.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace datagen {

namespace {

// Liveries without a registration per airline and type, beside one per registration.
constexpr int lf_fleetLiveries = 3;
constexpr int lf_lightCategory = 0;
constexpr int lf_buzjetCategory = 1;
constexpr int lf_rotorcraftCategory = 5;

struct Livery {
    std::string title;
    std::string airline;  // empty: none written (a private light aircraft)
    std::string atcId;
    bool cargo = false;
};

// One aircraft.cfg: a model and its liveries.
struct Model {
    fs::path file;
    std::string typeDesignator;  // as the package writes it
    std::vector<Livery> liveries;
};

void lf_write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string lf_cfgText(const Model& model)
{
    std::string text = "[VERSION]\nmajor = 1\nminor = 0\n\n";
    for (std::size_t n = 0; n < model.liveries.size(); ++n) {
        const Livery& livery = model.liveries[n];
        text += fmt::format("[FLTSIM.{}]\ntitle = \"{}\"\nmodel = \"\"\ntexture = \"{}\"\n", n, livery.title, n);
        if (!livery.atcId.empty()) {
            text += fmt::format("atc_id = {}\n", livery.atcId);
        }
        text += fmt::format("atc_parking_types = {}\n", livery.cargo ? "CARGO" : "GATE,RAMP");
        if (!livery.airline.empty()) {
            text += fmt::format("icao_airline = {}\n", livery.airline);
        }
        text += fmt::format("ui_variation = \"{}\"\n\n", livery.title);
    }
    text += fmt::format("[GENERAL]\natc_type = \"AI\"\nicao_type_designator = {}\ncategory = airplane\n",
                        model.typeDesignator);
    return text;
}

int lf_category(const DataSource& source, const std::string& type)
{
    for (const TypeEntry& entry : source.types) {
        if (entry.code == type) {
            return entry.category;
        }
    }
    return -1;
}

bool lf_isCargoOperator(const DataSource& source, const std::string& airline)
{
    return std::find(source.cargoOperators.begin(), source.cargoOperators.end(), airline) !=
           source.cargoOperators.end();
}

// The airlines' types and registrations of the source, by type, then airline.
std::map<std::string, std::map<std::string, std::vector<const Registration*>>> lf_fleets(const DataSource& source)
{
    std::map<std::string, std::map<std::string, std::vector<const Registration*>>> fleets;
    for (const Registration& reg : source.registrations) {
        if (!reg.airline.empty() && !reg.type.empty() && reg.airline != "PVT" && reg.airline != "ZZZ") {
            fleets[reg.type][reg.airline].push_back(&reg);
        }
    }
    return fleets;
}

// The liner package: a model folder per type, a livery per registration and a few of each fleet without one.
std::vector<Model> lf_linerModels(const DataSource& source, const fs::path& package)
{
    std::vector<Model> models;
    for (const auto& [type, airlines] : lf_fleets(source)) {
        const int category = lf_category(source, type);
        if (category == lf_lightCategory || category == lf_rotorcraftCategory) {
            continue;
        }
        Model model{package / "SimObjects" / "Airplanes" / ("AIG_" + type) / "aircraft.cfg", type, {}};
        for (const auto& [airline, regs] : airlines) {
            const bool cargo = lf_isCargoOperator(source, airline);
            for (const Registration* reg : regs) {
                model.liveries.push_back({fmt::format("AIG {} {} {}", type, airline, reg->reg), airline, reg->reg,
                                          cargo || reg->cargo});
            }
            for (int i = 1; i <= lf_fleetLiveries; ++i) {
                model.liveries.push_back({fmt::format("AIG {} {} fleet {}", type, airline, i), airline, "", cargo});
            }
        }
        // The generic livery of the type.
        model.liveries.push_back({fmt::format("AIG {} generic", type), "ZZZ", "", false});
        models.push_back(std::move(model));
    }
    return models;
}

// The second traffic package: its own liveries of the busiest fleets at
// Amsterdam and Frankfurt, titled as that package titles them.
std::vector<Model> lf_fsltlModels(const fs::path& package)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> fleets = {
        {"B738", {"KLM", "TRA", "RYR"}}, {"B77W", {"KLM", "BAW", "UAE"}}, {"A20N", {"DLH", "EIN", "EZY"}},
        {"A321", {"DLH", "AAL"}},        {"E190", {"KLM", "DLH"}}};
    std::vector<Model> models;
    for (const auto& [type, airlines] : fleets) {
        Model model{package / "SimObjects" / "Airplanes" / ("FSLTL_" + type) / "aircraft.cfg", type, {}};
        for (const std::string& airline : airlines) {
            for (int i = 1; i <= 2; ++i) {
                model.liveries.push_back({fmt::format("FSLTL_{}_{}_{:02}", type, airline, i), airline, "", false});
            }
        }
        models.push_back(std::move(model));
    }
    return models;
}

// The general-aviation package: private light aircraft (no airline: the scan
// makes them private), business jets and helicopters of private owners, and a
// model whose package writes a type the data base corrects.
std::vector<Model> lf_generalAviationModels(const DataSource& source, const fs::path& package)
{
    std::map<std::string, std::vector<std::string>> privateRegs;
    for (const Registration& reg : source.registrations) {
        if (reg.airline == "PVT" || reg.airline == "ZZZ") {
            privateRegs[reg.type].push_back(reg.reg);
        }
    }
    std::vector<Model> models;
    for (const TypeEntry& type : source.types) {
        const bool light = type.category == lf_lightCategory;
        if (!light && type.category != lf_buzjetCategory && type.category != lf_rotorcraftCategory) {
            continue;
        }
        Model model{package / "SimObjects" / "Airplanes" / ("JF_" + type.code) / "aircraft.cfg", type.code, {}};
        // A business jet needs its airline written: only light, high-performance and rotorcraft types fly privately.
        const std::string airline = light || type.category == lf_rotorcraftCategory ? "" : "PVT";
        for (const std::string& reg : privateRegs[type.code]) {
            model.liveries.push_back({fmt::format("JF {} {}", type.code, reg), airline, reg, false});
        }
        for (int i = 1; i <= 2; ++i) {
            model.liveries.push_back({fmt::format("JF {} private {}", type.code, i), airline, "", false});
        }
        models.push_back(std::move(model));
    }
    // Written as the package's maker writes the type: the scan applies the data base's fix.
    Model fixed{package / "SimObjects" / "Airplanes" / "JF_A32N" / "aircraft.cfg", "A32N", {}};
    fixed.liveries.push_back({"JF A32N DLH", "DLH", "", false});
    fixed.liveries.push_back({"JF A32N EWG", "EWG", "", false});
    models.push_back(std::move(fixed));
    return models;
}

}  // namespace

CommunityCounts gf_writeCommunityLiveries(const DataSource& source, const fs::path& community)
{
    std::vector<Model> models = lf_linerModels(source, community / "aig-aitraffic-oci-beta");
    for (Model& model : lf_fsltlModels(community / "fsltl-traffic-base")) {
        models.push_back(std::move(model));
    }
    for (Model& model : lf_generalAviationModels(source, community / "justflight-aircraft-traffic-fleet")) {
        models.push_back(std::move(model));
    }
    CommunityCounts counts;
    for (const Model& model : models) {
        lf_write(model.file, lf_cfgText(model));
        ++counts.files;
        counts.sections += model.liveries.size();
    }
    // A livery package of the user's own, which the automatic scan passes over.
    lf_write(community / "user-liveries-kittyhawk" / "SimObjects" / "Airplanes" / "Kittyhawk_B738" / "aircraft.cfg",
             lf_cfgText({{}, "B738", {{"Kittyhawk B738 KLM", "KLM", "", false}}}));
    return counts;
}

}  // namespace datagen
