#pragma once
// The AI aircraft packages of the demo's Community folder: aircraft.cfg files
// whose [fltsim.N] sections give liveries for the airlines, types and
// registrations of the data source, laid out as the AI-traffic packages the
// automatic livery scan looks for, plus a package it passes over.

#include "data_source.h"

#include <cstddef>
#include <filesystem>

namespace datagen {

// What gf_writeCommunityLiveries wrote.
struct CommunityCounts {
    std::size_t files = 0;     // aircraft.cfg files in the AI-traffic packages
    std::size_t sections = 0;  // their [fltsim.N] sections
};

// Writes the packages into the Community folder (created when missing).
CommunityCounts gf_writeCommunityLiveries(const DataSource& source, const std::filesystem::path& community);

}  // namespace datagen
