#!/usr/bin/env bash
# Lays out the demo's user home and program folder from the demo data a build
# made (<build>/demo): what tools/demo.sh runs Zavik in, and what the end-to-end
# test runs it in.
#
#   lay_out.sh DEMO_DATA HOME PROGRAM_FOLDER DOWNLOAD_BASE RT_BASE
#
# HOME gets the settings (.config/Zavik/parameters.xml, pointing the two base
# addresses at the stand-in server), the simulator's install tree
# (.config/Microsoft Flight Simulator/UserCfg.opt naming HOME/../simulator/Packages,
# with the stand-in simulator's scenario beside it, whose trace file
# traffic-trace.csv is written there too) and the Community folder with the
# generated AI aircraft packages and add-on airports. PROGRAM_FOLDER gets the
# data files, the demo RealTraffic licence and the park-airport list (Schiphol,
# with the stand the user parked at last).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -ne 5 ]; then
  echo "usage: lay_out.sh DEMO_DATA HOME PROGRAM_FOLDER DOWNLOAD_BASE RT_BASE" >&2
  exit 2
fi
data=$1
home=$2
bin=$3
download_base=$4
rt_base=$5

sim_folder=$home/.config/"Microsoft Flight Simulator"
packages=$(dirname "$home")/simulator/Packages
mkdir -p "$home" "$sim_folder" "$packages/Community" "$packages/Official" "$home/.config/Zavik"

mkdir -p "$bin/input" "$bin/airports"
cp "$data/input/"* "$bin/input/"
printf 'EHAM,G3\n' > "$bin/airports/my_park_airports.txt"
printf '{"License":"ZAVIK-DEMO-0000-0001","Name":"Zavik demo"}' > "$bin/RealTraffic.lic"

# The simulator's install tree: UserCfg.opt names the packages folder; the
# stand-in simulator finds its scenario beside it. The Community folder holds
# the generated AI aircraft packages, whose liveries the start scans (with no
# scan result there yet, the livery scan runs).
cp -r "$data/ai-packages/." "$packages/Community/"
printf 'Version 1\r\nInstalledPackagesPath "%s"\r\n' "$packages" > "$sim_folder/UserCfg.opt"
cp "$here/simulator-scenario.json" "$sim_folder/SimulatorStandin.json"
# The add-on packages the data generator made (add-on airports with their scenery files).
cp -r "$data/Community/." "$packages/Community/"

# The settings point the two base addresses at the stand-in; the program adds the rest.
cat > "$home/.config/Zavik/parameters.xml" <<XML
<?xml version="1.0"?>
<parameters>
	<parameter name="MSFS_2020" value="true" />
	<parameter name="DOWNLOAD_BASE_URL" value="$download_base" />
	<parameter name="RT_BASE_URL" value="$rt_base" />
</parameters>
XML
