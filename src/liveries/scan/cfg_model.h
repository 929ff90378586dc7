#pragma once
// The aircraft model (ICAO type designator) of a whole aircraft.cfg: from its
// first icao_type_designator line, else from a stock base_container, and for
// IVAO packages from the package's folder name. Codes are checked against the
// data base's known types and the type fixes; refusals and fixes are reported.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The model of a general package's file; empty when it has none usable.
std::string gf_modelOfCfg(const std::filesystem::path& file, const std::vector<std::string_view>& lines);
// The fallback of gf_modelOfCfg: the first stock base_container.
std::string gf_modelFromBaseContainer(const std::filesystem::path& file, const std::vector<std::string_view>& lines);
// The model of an IVAO package's file, from .../IVAO_MTL/SimObjects/Airplanes/IVAO_<model>/aircraft.cfg
// (or ivao_x-csl; case ignored, "/" or "\" between the names); the first four
// characters of <model> as written.
std::string gf_ivaoModelFromPath(const std::filesystem::path& file);
