#pragma once
// The demo's add-on airport packages: a readable description (one package a
// block: its manifest, its airport, helipads and rows of stands) and the
// package folders made from it, each with a manifest.json and a scenery file.

#include "bgl_builder.h"

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

namespace datagen {

struct AddonPackage {
    std::string folder;
    std::string manufacturer;
    std::string creator;
    BglAirport airport;
};

// Reads the text form; throws std::runtime_error naming the line of a fault.
std::vector<AddonPackage> gf_parseAddonPackages(std::istream& in);
// The name code and number of a parking name such as "D4", "g12", "r5" or "17".
BglSpot gf_spotNamed(const std::string& name);

// Writes community/<folder>/manifest.json and community/<folder>/scenery/<CODE>.bgl for each.
void gf_writeAddonPackages(const std::vector<AddonPackage>& packages, const std::filesystem::path& community);

}  // namespace datagen
