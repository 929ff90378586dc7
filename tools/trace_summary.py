#!/usr/bin/python3
"""The summary of a run: a map of the AI traffic's tracks and a few figures.

    tools/trace_summary.py RUN_FOLDER
    tools/trace_summary.py --trace TRACE.csv [--received RECEIVED.csv] [--out MAP.png]
                           [--centre LAT,LON] [--json]

RUN_FOLDER is the demo's build/demo-run: the stand-in simulator's trace (one
line per AI object per simulated second) lies in
home/.config/Microsoft Flight Simulator/traffic-trace.csv, the live records the
stand-in RealTraffic service sent in received-traffic.csv; the map goes to
traffic-map.png beside them.

The map has two panels: the area (60 nm across) and the airport (4 nm across),
both centred on the airport (Schiphol unless --centre says otherwise). Each AI
object's traced track is a line of its own colour (a small square where it
never moved), a static aircraft a hollow square, every received position a grey
cross.

The figures: aircraft created (live and static), landed (in the air, then on
the ground), parked (live aircraft that stood still on the ground for a
minute after moving), removed (gone before the trace ends), left at the end,
and the motion error: the distance from each received position of a created
aircraft to its traced track (the track's nearest approach while the point is
current; points received in the minute before the aircraft left are not
compared, as they may never have been flown), as median and largest, in the
air and on the ground.
"""

import argparse
import bisect
import csv
import json
import math
import os
import statistics
import sys
import zlib

import png

EARTH_RADIUS_M = 6371000.0
METRES_PER_NM = 1852.0
SCHIPHOL = (52.3086, 4.7639)
AREA_SPAN_NM = 60.0
AIRPORT_SPAN_NM = 4.0
PANEL_PX = 700
GAP_PX = 10
PARKED_STILL_S = 60         # standing that long on the ground after moving is parking
STILL_SPEED_KT = 0.5
# A received point is compared with the track from a little before it (the
# motion may have re-timed it) to well after it (the program shows a point
# at its due time, a few seconds after it was received).
MATCH_BEFORE_S = 30
MATCH_AFTER_S = 120
# A point received less than this before its aircraft left may never have been
# flown (points are flown about half a minute late): it is not compared.
FLOWN_WITHIN_S = 60
SECONDS_PER_DAY = 86400
RECEIVED_GREY = (150, 150, 150)


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("run", nargs="?", help="a demo run's folder (build/demo-run)")
    p.add_argument("--trace", help="the stand-in simulator's trace (CSV)")
    p.add_argument("--received", help="the live records the stand-in service sent (CSV)")
    p.add_argument("--out", help="the map (PNG)")
    p.add_argument("--centre", help="LAT,LON of the airport (default Schiphol)")
    p.add_argument("--json", action="store_true", help="the figures as JSON")
    a = p.parse_args(argv)
    if a.run:
        a.trace = a.trace or os.path.join(a.run, "home", ".config", "Microsoft Flight Simulator", "traffic-trace.csv")
        a.received = a.received or os.path.join(a.run, "received-traffic.csv")
        a.out = a.out or os.path.join(a.run, "traffic-map.png")
    if not a.trace:
        p.error("give a run folder or --trace")
    a.centre = tuple(float(v) for v in a.centre.split(",")) if a.centre else SCHIPHOL
    return a


def distance_m(lat1, lon1, lat2, lon2):
    p1, p2 = math.radians(lat1), math.radians(lat2)
    dp, dl = p2 - p1, math.radians(lon2 - lon1)
    h = math.sin(dp / 2) ** 2 + math.cos(p1) * math.cos(p2) * math.sin(dl / 2) ** 2
    return 2 * EARTH_RADIUS_M * math.asin(min(1.0, math.sqrt(h)))


def zulu_seconds(text):
    h, m, s = text.rstrip("Z").split(":")
    return int(h) * 3600 + int(m) * 60 + int(s)


class Track:
    def __init__(self, tail, title):
        self.tail = tail
        self.title = title
        self.static = tail.endswith("*")
        self.times = []      # seconds of day, unwrapped across midnight
        self.seconds = []    # the trace's simulated seconds
        self.points = []     # (lat, lon, on_ground, true airspeed kt)


def read_trace(path):
    tracks = {}
    last_second = None
    with open(path, newline="") as f:
        previous_zulu = None
        day_offset = 0
        for row in csv.DictReader(f):
            second = int(row["second"])
            zulu = zulu_seconds(row["zulu"])
            if previous_zulu is not None and zulu + SECONDS_PER_DAY // 2 < previous_zulu:
                day_offset += SECONDS_PER_DAY
            previous_zulu = zulu
            key = row["object"]
            t = tracks.get(key)
            if t is None:
                t = tracks[key] = Track(row["tail_number"], row["title"])
            t.times.append(zulu + day_offset)
            t.seconds.append(second)
            t.points.append((float(row["latitude"]), float(row["longitude"]), row["on_ground"] == "1",
                             float(row["airspeed_kt"])))
            last_second = second if last_second is None else max(last_second, second)
    return tracks, last_second


def read_received(path):
    points = []
    if not path or not os.path.exists(path):
        return points
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            points.append({"time": float(row["time"]) % SECONDS_PER_DAY, "callsign": row["callsign"],
                           "lat": float(row["latitude"]), "lon": float(row["longitude"]),
                           "on_ground": row["on_ground"] == "1"})
    return points


def segment_distance_m(lat, lon, a, b):
    """Distance from a point to the segment a-b, on a local flat projection."""
    k = math.cos(math.radians(lat))
    ax, ay = (a[1] - lon) * k, a[0] - lat
    bx, by = (b[1] - lon) * k, b[0] - lat
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    u = 0.0 if length2 == 0 else max(0.0, min(1.0, -(ax * dx + ay * dy) / length2))
    x, y = ax + u * dx, ay + u * dy
    return math.hypot(x, y) * math.pi / 180 * EARTH_RADIUS_M


def motion_errors(tracks, received):
    """Per received point of a live aircraft in the trace: the nearest approach of its track."""
    by_tail = {}
    for t in tracks.values():
        if not t.static:
            by_tail.setdefault(t.tail, []).append(t)
    air, ground = [], []
    for p in received:
        best = None
        for t in by_tail.get(p["callsign"], []):
            # Times of day: a point received before midnight and traced after it still matches.
            for shift in (0, SECONDS_PER_DAY):
                lo = bisect.bisect_left(t.times, p["time"] + shift - MATCH_BEFORE_S)
                hi = bisect.bisect_right(t.times, p["time"] + shift + MATCH_AFTER_S)
                if t.times and (p["time"] + shift < t.times[0] or p["time"] + shift > t.times[-1] - FLOWN_WITHIN_S):
                    continue
                for i in range(lo, max(lo, hi - 1)):
                    d = segment_distance_m(p["lat"], p["lon"], t.points[i], t.points[i + 1])
                    best = d if best is None else min(best, d)
                if hi - lo == 1:
                    d = distance_m(p["lat"], p["lon"], t.points[lo][0], t.points[lo][1])
                    best = d if best is None else min(best, d)
        if best is not None:
            (ground if p["on_ground"] else air).append(best)
    return air, ground


def figures(tracks, last_second, received):
    live = [t for t in tracks.values() if not t.static]
    statics = [t for t in tracks.values() if t.static]
    landed = 0
    parked = 0
    for t in live:
        airborne = False
        has_landed = False
        moved = False
        still_since = None
        is_parked = False
        for i, ((lat, lon, on_ground, _), s) in enumerate(zip(t.points, t.seconds)):
            speed = 0.0
            if i > 0 and s > t.seconds[i - 1]:
                step = distance_m(t.points[i - 1][0], t.points[i - 1][1], lat, lon)
                speed = step / (s - t.seconds[i - 1]) / METRES_PER_NM * 3600
            if not on_ground:
                airborne = True
                moved = True
                still_since = None
                continue
            if airborne:
                has_landed = True
            if speed > STILL_SPEED_KT:
                moved = True
                still_since = None
            elif moved:
                still_since = s if still_since is None else still_since
                if s - still_since >= PARKED_STILL_S:
                    is_parked = True
        landed += has_landed
        parked += is_parked
    removed = sum(1 for t in tracks.values() if t.seconds[-1] < last_second)
    air, ground = motion_errors(tracks, received)

    def summary(values):
        if not values:
            return None
        return {"points": len(values), "median_m": round(statistics.median(values), 1),
                "largest_m": round(max(values), 1)}

    return {
        "created_live": len(live),
        "created_static": len(statics),
        "landed": landed,
        "parked": parked,
        "removed": removed,
        "left_at_end": len(tracks) - removed,
        "received_points": len(received),
        "motion_error_air": summary(air),
        "motion_error_ground": summary(ground),
    }


# --- The map -------------------------------------------------------------------

def colour_of(name):
    h = zlib.crc32(name.encode()) & 0xFFFFFF
    r, g, b = (h >> 16) & 0xFF, (h >> 8) & 0xFF, h & 0xFF
    # Keep the colours dark enough to show on white.
    return (r * 3 // 4, g * 3 // 4, b * 3 // 4)


class Panel:
    def __init__(self, pixels, left, centre, span_nm):
        self.pixels = pixels
        self.left = left
        self.centre = centre
        self.metres_per_px = span_nm * METRES_PER_NM / PANEL_PX
        self.k = math.cos(math.radians(centre[0]))

    def xy(self, lat, lon):
        east = math.radians(lon - self.centre[1]) * self.k * EARTH_RADIUS_M
        north = math.radians(lat - self.centre[0]) * EARTH_RADIUS_M
        return (PANEL_PX / 2 + east / self.metres_per_px, PANEL_PX / 2 - north / self.metres_per_px)

    def dot(self, x, y, colour):
        xi, yi = int(round(x)), int(round(y))
        if 0 <= xi < PANEL_PX and 0 <= yi < PANEL_PX:
            row = self.pixels[yi]
            i = (self.left + xi) * 3
            row[i:i + 3] = colour

    def thick_dot(self, x, y, colour):
        self.dot(x, y, colour)
        self.dot(x + 1, y, colour)
        self.dot(x, y + 1, colour)
        self.dot(x + 1, y + 1, colour)

    def line(self, a, b, colour):
        (x0, y0), (x1, y1) = a, b
        if max(x0, x1) < 0 or min(x0, x1) >= PANEL_PX or max(y0, y1) < 0 or min(y0, y1) >= PANEL_PX:
            return
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            u = i / n
            self.thick_dot(x0 + (x1 - x0) * u, y0 + (y1 - y0) * u, colour)

    def cross(self, x, y, colour, r=1):
        for d in range(-r, r + 1):
            self.dot(x + d, y + d, colour)
            self.dot(x + d, y - d, colour)

    def square(self, x, y, colour, r=4):
        for d in range(-r, r + 1):
            self.dot(x + d, y - r, colour)
            self.dot(x + d, y + r, colour)
            self.dot(x - r, y + d, colour)
            self.dot(x + r, y + d, colour)

    def frame(self):
        grey = (160, 160, 160)
        for i in range(PANEL_PX):
            for x, y in ((i, 0), (i, PANEL_PX - 1), (0, i), (PANEL_PX - 1, i)):
                self.dot(x, y, grey)
        # The airport's reference point.
        c = PANEL_PX / 2
        for d in range(-6, 7):
            self.dot(c + d, c, (200, 0, 0))
            self.dot(c, c + d, (200, 0, 0))


def draw_map(path, tracks, received, centre):
    width = 2 * PANEL_PX + GAP_PX
    pixels = [bytearray([255] * (width * 3)) for _ in range(PANEL_PX)]
    panels = [Panel(pixels, 0, centre, AREA_SPAN_NM), Panel(pixels, PANEL_PX + GAP_PX, centre, AIRPORT_SPAN_NM)]
    for panel in panels:
        panel.frame()
        # The received points first, in grey, so the tracks show over them.
        for p in received:
            panel.cross(*panel.xy(p["lat"], p["lon"]), RECEIVED_GREY)
        for t in tracks.values():
            colour = colour_of(t.tail)
            xy = [panel.xy(p[0], p[1]) for p in t.points]
            if t.static:
                panel.square(*xy[0], colour)
                continue
            for a, b in zip(xy, xy[1:]):
                panel.line(a, b, colour)
            if len(xy) == 1 or all(abs(x - xy[0][0]) < 1 and abs(y - xy[0][1]) < 1 for x, y in xy):
                panel.square(*xy[0], colour, 2)  # a live aircraft that never moved
    with open(path, "wb") as f:
        png.Writer(width, PANEL_PX, greyscale=False).write(f, pixels)


def main(argv):
    a = parse_args(argv)
    if not os.path.exists(a.trace):
        print(f"no trace file: {a.trace}", file=sys.stderr)
        return 1
    tracks, last_second = read_trace(a.trace)
    received = read_received(a.received)
    result = figures(tracks, last_second, received) if tracks else {"created_live": 0, "created_static": 0}
    if a.out and tracks:
        draw_map(a.out, tracks, received, a.centre)
        result["map"] = a.out
    if a.json:
        print(json.dumps(result, indent=1))
        return 0
    for key, value in result.items():
        if isinstance(value, dict):
            value = f"median {value['median_m']} m, largest {value['largest_m']} m over {value['points']} points"
        print(f"{key.replace('_', ' ')}: {value if value is not None else 'none'}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
