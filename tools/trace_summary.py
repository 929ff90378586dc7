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

The map has two panels, both centred on the airport (Schiphol unless --centre
says otherwise): the area (the smallest of 20, 30, 60, 120 or 240 nm across
that holds every traced position) and the airport (4 nm across). Each AI
object's traced track is a line of its own colour (a small square where it
never moved), labelled with its callsign where there is room, a static
aircraft a hollow square, every received position a grey cross. Each panel's
title gives its extent; a scale bar in nautical miles sits in its corner and
a legend of the symbols below the panels.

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

from PIL import Image, ImageDraw, ImageFont

EARTH_RADIUS_M = 6371000.0
METRES_PER_NM = 1852.0
SCHIPHOL = (52.3086, 4.7639)
AREA_SPANS_NM = (20.0, 30.0, 60.0, 120.0, 240.0)
AREA_ROOM = 1.05            # the area panel holds every traced position with this much room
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
REFERENCE_RED = (200, 0, 0)
FRAME_GREY = (160, 160, 160)
LEGEND_COLOUR = (40, 70, 150)  # the legend's samples of an aircraft's colour
MAX_LUMINANCE = 130         # of a track's colour, 0 to 255
TRACK_WIDTH_PX = 2
TITLE_PX = 28               # the band above the panels
LEGEND_PX = 34              # the band below them
FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
BOLD_FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
LABEL_FONT_PX = 12
TITLE_FONT_PX = 13
LABEL_OFFSET_PX = 4         # from the labelled point to the label's corner
LABEL_GAP_PX = 2            # the least room between two labels
ANCHOR_DOT_PX = 2           # the radius of the dot on a label's point
LABEL_STEP_PX = 25          # between the points of a track tried for its label
MAX_LABEL_ANCHORS = 60      # points tried per label
SCALE_MARGIN_PX = 14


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
    # Dark enough to show on white, also as the colour of a label's text.
    luminance = 0.3 * r + 0.59 * g + 0.11 * b
    k = min(0.75, MAX_LUMINANCE / luminance) if luminance > 0 else 0.75
    return (int(r * k), int(g * k), int(b * k))


def load_font(path, size_px):
    try:
        return ImageFont.truetype(path, size_px)
    except OSError:
        return ImageFont.load_default()


def text_height(font, text):
    _, top, _, bottom = font.getbbox(text)
    return bottom - top


def text_at(draw, x, y, text, font):
    """Writes the text in black with its inked box's top left corner at x, y; returns that box."""
    left, top, right, bottom = font.getbbox(text)
    draw.text((x - left, y - top), text, fill="black", font=font)
    return (x, y, x + right - left, y + bottom - top)


def nice_length_nm(span_nm):
    """The scale bar's length: 1, 2 or 5 times a power of ten, at most a quarter of the panel."""
    most = span_nm / 4
    step = 10 ** math.floor(math.log10(most))
    return max(m * step for m in (1, 2, 5) if m * step <= most)


def latitude_text(lat):
    return f"{abs(lat):.3f}\u00b0{'N' if lat >= 0 else 'S'}"


def longitude_text(lon):
    return f"{abs(lon):.3f}\u00b0{'E' if lon >= 0 else 'W'}"


def boxes_meet(a, b):
    return a[0] < b[2] + LABEL_GAP_PX and b[0] < a[2] + LABEL_GAP_PX and a[1] < b[3] + LABEL_GAP_PX and \
        b[1] < a[3] + LABEL_GAP_PX


class Panel:
    def __init__(self, name, centre, span_nm, fonts):
        self.name = name
        self.centre = centre
        self.span_nm = span_nm
        self.fonts = fonts
        self.image = Image.new("RGB", (PANEL_PX, PANEL_PX), "white")
        self.draw = ImageDraw.Draw(self.image)
        self.metres_per_px = span_nm * METRES_PER_NM / PANEL_PX
        self.k = math.cos(math.radians(centre[0]))
        self.labels = []     # (box, text, where the text goes, its point's dot, colour) in the panel's pixels
        self.taken = []      # boxes no label may meet: the scale bar's, the labels' and their dots
        self.ink = None      # white where nothing is drawn yet, made when the first label is placed

    def xy(self, lat, lon):
        east = math.radians(lon - self.centre[1]) * self.k * EARTH_RADIUS_M
        north = math.radians(lat - self.centre[0]) * EARTH_RADIUS_M
        return (PANEL_PX / 2 + east / self.metres_per_px, PANEL_PX / 2 - north / self.metres_per_px)

    @staticmethod
    def inside(x, y, margin=0):
        return margin <= x < PANEL_PX - margin and margin <= y < PANEL_PX - margin

    def title(self):
        half_deg = math.degrees(self.span_nm / 2 * METRES_PER_NM / EARTH_RADIUS_M)
        lat, lon = self.centre
        return (f"{self.name}: {self.span_nm:g} \u00d7 {self.span_nm:g} nm around {latitude_text(lat)} "
                f"{longitude_text(lon)} ({latitude_text(lat - half_deg)} to {latitude_text(lat + half_deg)}, "
                f"{longitude_text(lon - half_deg / self.k)} to {longitude_text(lon + half_deg / self.k)})")

    def received(self, points):
        pixels = []
        for p in points:
            x, y = self.xy(p["lat"], p["lon"])
            if self.inside(x, y, -2):
                xi, yi = int(round(x)), int(round(y))
                pixels += [(xi, yi), (xi - 1, yi - 1), (xi + 1, yi + 1), (xi - 1, yi + 1), (xi + 1, yi - 1)]
        self.draw.point(pixels, fill=RECEIVED_GREY)

    def track(self, xy, colour):
        # Steps under a pixel leave gaps in a wide line: keep a point a pixel from the last one kept.
        thinned = xy[:1]
        for x, y in xy[1:]:
            if abs(x - thinned[-1][0]) >= 1 or abs(y - thinned[-1][1]) >= 1:
                thinned.append((x, y))
        if len(thinned) > 1 and thinned[-1] != xy[-1]:
            thinned.append(xy[-1])
        xy = thinned
        # Only the segments that cross the panel: a far track would cost its length in pixels.
        run = []
        for a, b in zip(xy, xy[1:]):
            if max(a[0], b[0]) < 0 or min(a[0], b[0]) >= PANEL_PX or max(a[1], b[1]) < 0 or \
                    min(a[1], b[1]) >= PANEL_PX:
                if len(run) > 1:
                    self.draw.line(run, fill=colour, width=TRACK_WIDTH_PX)
                run = []
                continue
            if not run:
                run.append(a)
            run.append(b)
        if len(run) > 1:
            self.draw.line(run, fill=colour, width=TRACK_WIDTH_PX)

    def square(self, x, y, colour, r, filled=False):
        self.draw.rectangle((x - r, y - r, x + r, y + r), outline=colour, fill=colour if filled else None)

    def reference_point(self):
        c = PANEL_PX / 2
        self.draw.line((c - 6, c, c + 6, c), fill=REFERENCE_RED)
        self.draw.line((c, c - 6, c, c + 6), fill=REFERENCE_RED)
        self.taken.append((c - 6, c - 6, c + 7, c + 7))

    def scale_bar(self):
        nm = nice_length_nm(self.span_nm)
        length = nm * METRES_PER_NM / self.metres_per_px
        x0, y = SCALE_MARGIN_PX, PANEL_PX - SCALE_MARGIN_PX
        x1 = x0 + length
        self.draw.line((x0, y, x1, y), fill="black", width=2)
        for x in (x0, x1):
            self.draw.line((x, y - 5, x, y + 1), fill="black", width=2)
        text = f"{nm:g} nm"
        box = text_at(self.draw, x0, y - 8 - text_height(self.fonts["label"], text), text, self.fonts["label"])
        self.taken.append((x0 - 2, box[1] - 2, max(x1, box[2]) + 2, y + 3))

    def place_label(self, text, anchors, colour):
        """Puts the label beside the anchor where it covers the fewest drawn pixels and meets no other label,
        the earlier anchor where two cover as few; False where every place meets a label."""
        font = self.fonts["label"]
        left, top, right, bottom = font.getbbox(text)
        w, h = right - left, bottom - top
        o = LABEL_OFFSET_PX
        offsets = ((o, -h - o), (o, o), (-w - o, -h - o), (-w - o, o),
                   (o + ANCHOR_DOT_PX, -h // 2), (-w - o - ANCHOR_DOT_PX, -h // 2), (-w // 2, -h - o - ANCHOR_DOT_PX),
                   (-w // 2, o + ANCHOR_DOT_PX))
        best = None
        for x, y in anchors:
            dot = (int(x) - ANCHOR_DOT_PX, int(y) - ANCHOR_DOT_PX, int(x) + ANCHOR_DOT_PX, int(y) + ANCHOR_DOT_PX)
            if any(boxes_meet(dot, other) for other in self.taken):
                continue
            for dx, dy in offsets:
                box = (int(x + dx), int(y + dy), int(x + dx) + w, int(y + dy) + h)
                if not (self.inside(box[0], box[1], 1) and self.inside(box[2], box[3], 1)):
                    continue
                if any(boxes_meet(box, other) for other in self.taken):
                    continue
                covered = self.inked(box)
                if best is None or covered < best[0]:
                    best = (covered, box, dot)
                    if covered == 0:
                        break
            if best is not None and best[0] == 0:
                break
        if best is None:
            return False
        _, box, dot = best
        self.taken += [box, dot]
        self.labels.append((box, text, (box[0] - left, box[1] - top), dot, colour))
        return True

    def inked(self, box):
        """How many pixels in the box are drawn on (before the labels)."""
        if self.ink is None:
            self.ink = self.image.convert("L").point(lambda v: 255 if v == 255 else 0)
        region = self.ink.crop((box[0] - 1, box[1] - 1, box[2] + 2, box[3] + 2))
        return region.width * region.height - region.histogram()[255]

    def draw_labels(self):
        # The dots first: a dot drawn after a label would blot out a letter.
        for _, _, _, dot, colour in self.labels:
            self.draw.ellipse(dot, fill=colour)
        for _, text, at, _, colour in self.labels:
            self.draw.text(at, text, fill=colour, font=self.fonts["label"], stroke_width=2, stroke_fill="white")

    def anchors(self, tracks):
        """Points of the tracks to put a label beside: the last one in the panel first, then back along them."""
        result = []
        for xy in sorted(tracks, key=len, reverse=True):
            last = None
            for x, y in reversed(xy):
                if not self.inside(x, y, LABEL_OFFSET_PX):
                    continue
                if last is None or math.hypot(x - last[0], y - last[1]) >= LABEL_STEP_PX:
                    result.append((x, y))
                    last = (x, y)
                    if len(result) >= MAX_LABEL_ANCHORS:
                        return result
        return result


def legend(draw, top, fonts):
    font = fonts["label"]
    y = top + LEGEND_PX // 2
    x = GAP_PX
    grey_cross = [(0, 0), (-1, -1), (1, 1), (-1, 1), (1, -1), (-2, -2), (2, 2), (-2, 2), (2, -2)]
    items = (
        ("track", "traced track, one colour per aircraft, labelled with its callsign"),
        ("static", "static aircraft (tail number ending in *)"),
        ("still", "live aircraft that never moved"),
        ("received", "position the service sent"),
        ("reference", "the airport's reference point"),
    )
    for kind, text in items:
        if kind == "track":
            draw.line((x, y + 3, x + 12, y - 3, x + 24, y + 1), fill=LEGEND_COLOUR, width=TRACK_WIDTH_PX)
        elif kind == "static":
            draw.rectangle((x + 8, y - 4, x + 16, y + 4), outline=LEGEND_COLOUR)
        elif kind == "still":
            draw.rectangle((x + 10, y - 2, x + 14, y + 2), outline=LEGEND_COLOUR, fill=LEGEND_COLOUR)
        elif kind == "received":
            draw.point([(x + 12 + dx, y + dy) for dx, dy in grey_cross], fill=RECEIVED_GREY)
        else:
            draw.line((x + 6, y, x + 18, y), fill=REFERENCE_RED)
            draw.line((x + 12, y - 6, x + 12, y + 6), fill=REFERENCE_RED)
        x += 30
        text_at(draw, x, y - text_height(font, text) // 2, text, font)
        x += int(draw.textlength(text, font=font)) + 24


def area_span_nm(tracks, centre):
    """The smallest area span that holds every traced position, or the largest."""
    k = math.cos(math.radians(centre[0]))
    farthest_m = 0.0
    for t in tracks.values():
        for lat, lon, _, _ in t.points:
            east = math.radians(lon - centre[1]) * k * EARTH_RADIUS_M
            north = math.radians(lat - centre[0]) * EARTH_RADIUS_M
            farthest_m = max(farthest_m, abs(east), abs(north))
    for span in AREA_SPANS_NM:
        if farthest_m * AREA_ROOM <= span / 2 * METRES_PER_NM:
            return span
    return AREA_SPANS_NM[-1]


def draw_map(path, tracks, received, centre):
    """Draws the map; returns its size, its panels and the labels it placed, their boxes in the image's
    pixels (left, top, right, bottom; the right and bottom edges outside the box)."""
    fonts = {"label": load_font(FONT_PATH, LABEL_FONT_PX), "title": load_font(BOLD_FONT_PATH, TITLE_FONT_PX)}
    width = 2 * PANEL_PX + GAP_PX
    height = TITLE_PX + PANEL_PX + LEGEND_PX
    image = Image.new("RGB", (width, height), "white")
    draw = ImageDraw.Draw(image)
    panels = [Panel("Area", centre, area_span_nm(tracks, centre), fonts),
              Panel("Airport", centre, AIRPORT_SPAN_NM, fonts)]
    labels = []
    placed = []
    for i, panel in enumerate(panels):
        # The received points first, in grey, so the tracks show over them.
        panel.received(received)
        by_tail = {}
        for t in tracks.values():
            colour = colour_of(t.tail)
            xy = [panel.xy(p[0], p[1]) for p in t.points]
            if t.static:
                panel.square(*xy[0], colour, 4)
            else:
                panel.track(xy, colour)
                if all(abs(x - xy[0][0]) < 1 and abs(y - xy[0][1]) < 1 for x, y in xy):
                    panel.square(*xy[0], colour, 2, filled=True)  # a live aircraft that never moved
            by_tail.setdefault(t.tail, []).append(xy)
        panel.reference_point()
        panel.scale_bar()
        # One label per callsign: the live aircraft's first, as their tracks are what the map is about.
        for tail in sorted(by_tail, key=lambda name: (name.endswith("*"), name)):
            panel.place_label(tail, panel.anchors(by_tail[tail]), colour_of(tail))
        panel.draw_labels()
        left = i * (PANEL_PX + GAP_PX)
        panel.draw.rectangle((0, 0, PANEL_PX - 1, PANEL_PX - 1), outline=FRAME_GREY)
        image.paste(panel.image, (left, TITLE_PX))
        title = panel.title()
        text_at(draw, left + 4, (TITLE_PX - text_height(fonts["title"], title)) // 2, title, fonts["title"])
        placed.append({"name": panel.name.lower(), "span_nm": panel.span_nm,
                       "box": [left, TITLE_PX, left + PANEL_PX, TITLE_PX + PANEL_PX]})
        for box, text, _, _, _ in panel.labels:
            labels.append({"panel": panel.name.lower(), "text": text,
                           "box": [box[0] + left, box[1] + TITLE_PX, box[2] + left, box[3] + TITLE_PX]})
    legend(draw, TITLE_PX + PANEL_PX, fonts)
    image.save(path, "PNG")
    return {"size": [width, height], "panels": placed, "labels": labels}


def main(argv):
    a = parse_args(argv)
    if not os.path.exists(a.trace):
        print(f"no trace file: {a.trace}", file=sys.stderr)
        return 1
    tracks, last_second = read_trace(a.trace)
    received = read_received(a.received)
    result = figures(tracks, last_second, received) if tracks else {"created_live": 0, "created_static": 0}
    if a.out and tracks:
        drawn = draw_map(a.out, tracks, received, a.centre)
        result["map"] = a.out
        result["map_size"] = drawn["size"]
        result["map_panels"] = drawn["panels"]
        result["map_labels"] = drawn["labels"]
    if a.json:
        print(json.dumps(result, indent=1))
        return 0
    for key, value in result.items():
        if key == "map_labels":
            value = ", ".join(f"{sum(label['panel'] == name for label in value)} in the {name} panel"
                              for name in ("area", "airport"))
        elif key == "map_panels":
            value = ", ".join(f"{panel['name']} {panel['span_nm']:g} nm across" for panel in value)
        elif key == "map_size":
            value = f"{value[0]} x {value[1]} px"
        elif isinstance(value, dict):
            value = f"median {value['median_m']} m, largest {value['largest_m']} m over {value['points']} points"
        print(f"{key.replace('_', ' ')}: {value if value is not None else 'none'}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
