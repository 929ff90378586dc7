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
mkdir -p "$demo"

# The download server's folder: the demo data base, the registration codes and
# the archive of airport parking files, plus the current release's version.
downloads=$demo/downloads
cp -r "$repo/$build/demo/downloads" "$downloads"
mkdir -p "$downloads/release"
printf '{"major": 10, "minor": 4, "patch": 3}\n' > "$downloads/release/version.json"

# The local stand-in server on a free port, in a session of its own: a Ctrl-C in
# this terminal reaches Zavik only, whose exit still logs out from the server.
# Every live record it sends is kept in received-traffic.csv for tools/trace_summary.
server_log=$demo/standin-server.log
received=$demo/received-traffic.csv
setsid "$bin/zavik-standin-server" "$downloads" 0 --served "$received" > "$server_log" 2>&1 &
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

# The user's home (settings, the simulator's install tree with its scenario and
# Community folder: AI packages and add-on airports) and the program folder
# (data files, licence, park-airport list).
bash tools/demo/lay_out.sh "$repo/$build/demo" "$home" "$bin" "$download_base" "$rt_base"

if [ -z "${DISPLAY:-}" ]; then
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
  echo "no display set: Zavik runs on the virtual display $display"
fi

echo "stand-in server: $rt_base (log: $server_log)"
echo "traffic trace:   $sim_folder/traffic-trace.csv"
echo "received points: $received"
echo "afterwards:      tools/trace_summary.py $build/demo-run (a map and the figures of the run)"
echo "program log:     $bin/Log.txt"
cd "$bin"
status=0
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" ./zavik || status=$?
exit "$status"
