#!/usr/bin/env bash
# Installs what is missing, builds Zavik and runs it on its embedded default: a
# simulator stand-in parked at Amsterdam (EHAM) and the local stand-in server for
# the RealTraffic service and the download server, on this machine only.
#
# Everything the demo writes lies under build/demo-run/: the user's home (settings
# in .config/Zavik/parameters.xml, the simulator's install tree with its scenario,
# its add-on packages and the trace of the AI traffic), and the program folder
# build/bin holds Log.txt and the airport files the add-on airport scan made.
# Close the window, or press Ctrl-C here, to end the demo: either way Zavik runs
# its exit (RealTraffic logout, window position saved) before it ends.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

bash tools/install-deps.sh

build=build
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAVIK_TESTS=OFF -DZAVIK_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target zavik zavik-standin-server zavik_demo_data

bin=$repo/$build/bin
demo=$repo/$build/demo-run
rm -rf "$demo"
home=$demo/home
sim_folder=$home/.config/"Microsoft Flight Simulator"
packages=$demo/simulator/Packages
mkdir -p "$home" "$sim_folder" "$packages/Community" "$packages/Official" "$home/.config/Zavik"

# The download server's folder: the demo data base, the registration codes and
# the archive of airport parking files, plus the current release's version.
downloads=$demo/downloads
cp -r "$repo/$build/demo/downloads" "$downloads"
mkdir -p "$downloads/release"
printf '{"major": 10, "minor": 4, "patch": 3}\n' > "$downloads/release/version.json"

# The program folder: the data files, the demo RealTraffic licence and the
# user's park-airport list (Schiphol, with the stand the user parked at last).
mkdir -p "$bin/input" "$bin/airports"
cp "$repo/$build/demo/input/"* "$bin/input/"
printf 'EHAM,G3\n' > "$bin/airports/my_park_airports.txt"
printf '{"License":"ZAVIK-DEMO-0000-0001","Name":"Zavik demo"}' > "$bin/RealTraffic.lic"

# The simulator's install tree: UserCfg.opt names the packages folder; the
# stand-in simulator finds its scenario beside it. The Community folder holds
# the generated AI aircraft packages, whose liveries the start scans (no scan
# result is there yet, so the livery scan runs).
cp -r "$repo/$build/demo/ai-packages/." "$packages/Community/"
printf 'Version 1\r\nInstalledPackagesPath "%s"\r\n' "$packages" > "$sim_folder/UserCfg.opt"
cp tools/demo/simulator-scenario.json "$sim_folder/SimulatorStandin.json"
# The add-on packages the data generator made (add-on airports with their scenery files).
cp -r "$repo/$build/demo/Community/." "$packages/Community/"

# The local stand-in server on a free port, in a session of its own: a Ctrl-C in
# this terminal reaches Zavik only, whose exit still logs out from the server.
server_log=$demo/standin-server.log
setsid "$bin/zavik-standin-server" "$downloads" 0 > "$server_log" 2>&1 &
server_pid=$!
xvfb_pid=""
cleanup() {
  kill "$server_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
download_base=""
for _ in $(seq 100); do
  download_base=$(sed -n 's/^serving .* at \(http:[^ ]*\)$/\1/p' "$server_log")
  [ -n "$download_base" ] && break
  sleep 0.1
done
if [ -z "$download_base" ]; then
  echo "the stand-in server did not start:" >&2
  cat "$server_log" >&2
  exit 1
fi
rt_base=${download_base%/downloads/}

# The settings point the two base addresses at the stand-in; the program adds the rest.
cat > "$home/.config/Zavik/parameters.xml" <<XML
<?xml version="1.0"?>
<parameters>
	<parameter name="MSFS_2020" value="true" />
	<parameter name="DOWNLOAD_BASE_URL" value="$download_base" />
	<parameter name="RT_BASE_URL" value="$rt_base" />
</parameters>
XML

if [ -z "${DISPLAY:-}" ]; then
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
  echo "no display set: Zavik runs on the virtual display $display"
fi

echo "stand-in server: $rt_base (log: $server_log)"
echo "traffic trace:   $sim_folder/traffic-trace.csv"
echo "program log:     $bin/Log.txt"
cd "$bin"
status=0
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" ./zavik || status=$?
exit "$status"
