#pragma once
// The data files the program reads, made from a DataSource: the data base
// (codes scrambled as the program unscrambles them), the type fixes and the
// two airport files.

#include "data_source.h"

#include <filesystem>
#include <string>

namespace datagen {

std::string gf_dbaseXml(const DataSource& source);
std::string gf_fixesXml(const DataSource& source);
std::string gf_airportsXml(const DataSource& source);
std::string gf_airportNamesXml(const DataSource& source);

// dbase.zip as the download server delivers it: one entry, the data base.
void gf_writeDbaseZip(const DataSource& source, const std::filesystem::path& zipPath);

}  // namespace datagen
