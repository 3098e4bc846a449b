#!/usr/bin/env python3
"""Generate the bundled sample contest log and the domestic multiplier list.

Writes, next to this script:
  sample-log.sql      sqlite3 script: CREATE TABLE "Log" + one INSERT per QSO
  Plugins/Vondrel.DOM name=value lines (UR main prefix -> oblast), CR LF

Callsigns, DXCC prefixes, continents and CQ zones come from the country file
(cty.dat, Debian package hamradio-files).  The output is deterministic for a
given cty.dat: a fixed seed drives every random choice.

Usage: python3 examples/gen-sample-log.py [--cty /usr/share/hamradio-files/cty.dat]
"""

import argparse
import datetime
import os
import random
import re

SEED = 20241102
CONTEST_START = datetime.datetime(2024, 11, 2, 12, 0, 0)
CONTEST_SECONDS = 24 * 3600
BASE_QSOS = 352  # before dupes and WARC extras are added

# Oblast codes as sent in the exchange ("599 UR05").  24 oblasts + Crimea;
# Kyiv city counts with Kyivska, Sevastopol with Krym.
OBLASTS = [
    "Vinnytska", "Volynska", "Dnipropetrovska", "Donetska", "Kyivska",
    "Zhytomyrska", "Zakarpatska", "Zaporizka", "Ivano-Frankivska",
    "Kirovohradska", "Luhanska", "Lvivska", "Mykolaivska", "Odeska",
    "Poltavska", "Rivnenska", "Sumska", "Ternopilska", "Kharkivska",
    "Khersonska", "Khmelnytska", "Cherkaska", "Chernivetska", "Chernihivska",
    "Krym",
]

# Ukrainian callsign letter blocks, with relative frequency in the log.
UR_BLOCKS = [("UR", 9), ("UT", 9), ("UX", 8), ("US", 7), ("UY", 7),
             ("UW", 5), ("UZ", 4), ("UV", 3), ("UU", 2), ("EM", 1),
             ("EN", 1), ("EO", 1)]

# Non-Ukrainian entities (cty.dat primary prefix) with the callsign
# prefixes used to build calls and a relative weight.  A prefix ending in a
# letter gets a random district digit; each built call is checked against
# cty.dat and rebuilt if it does not resolve to the intended entity.
EU_ENTITIES = [
    ("DL", "DL DK DJ DF DG DH DM DO DB DC DD", 12), ("SP", "SP SQ SO SN", 8),
    ("UA", "RA RU RW RV RZ RN UA RK R", 10), ("OK", "OK OL", 6), ("OM", "OM", 4),
    ("HA", "HA HG", 5), ("YO", "YO YP", 4), ("LZ", "LZ", 4), ("ER", "ER", 2),
    ("EU", "EU EW EV", 4), ("YL", "YL", 2), ("LY", "LY", 3), ("ES", "ES", 2),
    ("OH", "OH OG", 3), ("SM", "SM SA", 3), ("LA", "LA LB", 2),
    ("OZ", "OZ OU", 2), ("PA", "PA PD PE PH", 3), ("ON", "ON OO OT", 2),
    ("F", "F", 3), ("I", "I IK IZ IW", 5), ("EA", "EA EB EC", 3),
    ("CT", "CT CS", 1), ("G", "G M 2E", 4), ("GM", "GM MM", 1), ("EI", "EI", 1),
    ("HB", "HB", 1), ("OE", "OE", 2), ("S5", "S5", 2), ("9A", "9A", 2),
    ("YU", "YU YT", 2), ("E7", "E7", 1), ("Z3", "Z3", 1), ("SV", "SV SW", 1),
    ("4O", "4O", 1), ("LX", "LX", 1), ("9H", "9H", 1), ("UA2", "RA2 UA2 RK2", 1),
]
DX_ENTITIES = [
    # Asia
    ("JA", "JA JH JR JF JE JI JJ JK JL JG", 8), ("UA9", "RA9 RU9 UA9 RW9 RV0 R8", 8),
    ("BY", "BA BD BG BH BI", 3), ("HL", "HL DS", 2), ("VU", "VU", 1),
    ("4X", "4X 4Z", 2), ("UN", "UN UP", 2), ("4L", "4L", 1), ("EX", "EX", 1),
    ("A6", "A6", 1), ("HZ", "HZ", 1), ("9K", "9K", 1), ("TA", "TA TB YM", 2),
    ("5B", "5B", 1), ("4J", "4J 4K", 1), ("EY", "EY", 1),
    # North America
    ("K", "K W N AA AB AC AD AE AF AG AI AJ AK KA KB KC KD KE KF KG KI KN", 12),
    ("VE", "VE VA", 3), ("XE", "XE", 1), ("KP4", "KP4 NP4 WP4", 1),
    ("CM", "CO CM", 1), ("TI", "TI", 1), ("HI", "HI", 1), ("KL", "KL7 AL7", 1),
    # South America
    ("PY", "PY PU PP", 4), ("LU", "LU LW", 2), ("CE", "CE CA XQ", 1),
    ("CX", "CX", 1), ("HK", "HK", 1), ("YV", "YV", 1), ("OA", "OA", 1),
    ("HC", "HC", 1), ("ZP", "ZP", 1),
    # Africa
    ("ZS", "ZS", 2), ("CN", "CN", 2), ("EA8", "EA8 EC8 EF8", 2), ("SU", "SU", 1),
    ("5Z", "5Z", 1), ("9J", "9J", 1), ("CT3", "CT3 CR3", 1), ("3V", "3V", 1),
    ("7X", "7X", 1), ("5N", "5N", 1),
    # Oceania
    ("VK", "VK", 3), ("ZL", "ZL", 2), ("YB", "YB YC YD", 2), ("DU", "DU DV", 1),
    ("KH6", "KH6 NH6 AH6", 1), ("9M6", "9M6", 1), ("FK", "FK", 1),
]

CONTEST_BANDS = ["1.8", "3.5", "7", "14", "21", "28"]
DAY_WEIGHTS = [1, 3, 10, 22, 20, 12]    # 07-15 UTC
NIGHT_WEIGHTS = [8, 18, 22, 10, 3, 1]   # otherwise

TOKEN = re.compile(r"^(=?)([A-Z0-9/]+)(.*)$")


def parse_cty(path):
    """Return (entities, prefixes, exact_calls).

    entities: primary prefix -> dict(name, cq, cont)
    prefixes: callsign prefix -> (primary prefix, cq zone, continent)
    exact_calls: set of full callsigns listed with '='
    """
    with open(path, encoding="latin-1") as f:
        text = f.read()
    entities, prefixes, exact = {}, {}, set()
    for record in text.split(";"):
        record = record.strip()
        if not record:
            continue
        fields = record.split(":")
        if len(fields) < 9:
            continue
        name = fields[0].strip()
        cq = int(fields[1])
        cont = fields[3].strip()
        primary = fields[7].strip()
        if primary.startswith("*"):
            continue  # WAE-only entity, not a DXCC entity
        entities[primary] = {"name": name, "cq": cq, "cont": cont}
        for tok in ":".join(fields[8:]).replace("\n", "").split(","):
            tok = tok.strip()
            m = TOKEN.match(tok)
            if not m:
                continue
            is_exact, body, rest = m.groups()
            zone = re.search(r"\((\d+)\)", rest)
            ccont = re.search(r"\{([A-Z]{2})\}", rest)
            value = (primary, int(zone.group(1)) if zone else cq,
                     ccont.group(1) if ccont else cont)
            if is_exact:
                exact.add(body)
            else:
                prefixes[body] = value
    return entities, prefixes, exact


def resolve(call, prefixes, exact):
    if call in exact:
        return None
    for n in range(len(call), 0, -1):
        hit = prefixes.get(call[:n])
        if hit:
            return hit
    return None


def main_prefix(call):
    """Callsign up to and including its last digit: UT7QF -> UT7."""
    last = max(i for i, c in enumerate(call) if c.isdigit())
    return call[:last + 1]


def us_zone(call):
    digit = main_prefix(call)[-1]
    return {"6": 3, "7": 3, "0": 4, "5": 4, "8": 4, "9": 4}.get(digit, 5)


class Generator:
    def __init__(self, cty):
        self.rnd = random.Random(SEED)
        self.entities, self.prefixes, self.exact = parse_cty(cty)
        self.used_calls = set()

    def suffix(self, lengths=(1, 2, 3), weights=(1, 8, 11)):
        n = self.rnd.choices(lengths, weights)[0]
        return "".join(self.rnd.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
                       for _ in range(n))

    def new_call(self, build, primary):
        for _ in range(200):
            call = build()
            if call in self.used_calls:
                continue
            hit = resolve(call, self.prefixes, self.exact)
            if hit and hit[0] == primary:
                self.used_calls.add(call)
                return call, hit
        raise RuntimeError("cannot build a call for " + primary)

    # --- stations -------------------------------------------------------

    def ur_station(self, block_digit=None):
        def build():
            if block_digit:
                pfx = block_digit
            else:
                blocks, weights = zip(*UR_BLOCKS)
                pfx = self.rnd.choices(blocks, weights)[0] + str(self.rnd.randrange(10))
            return pfx + self.suffix((2, 3), (4, 6))
        call, (primary, cq, cont) = self.new_call(build, "UR")
        return {"call": call, "dxcc": primary, "cont": cont, "cq": cq,
                "ur": True, "oblast": self.dom[main_prefix(call)]}

    def foreign_station(self, table):
        prim, pool, _ = self.rnd.choices(table, [w for _, _, w in table])[0]
        pool = pool.split()

        def build():
            pfx = self.rnd.choice(pool)
            if not pfx[-1].isdigit():
                pfx += str(self.rnd.randrange(10))
            return pfx + self.suffix()
        call, (primary, cq, cont) = self.new_call(build, prim)
        if primary == "K":
            cq = us_zone(call)
        rate = self.rnd.uniform(3, 40)  # QSOs per hour, drives the serial
        return {"call": call, "dxcc": primary, "cont": cont, "cq": cq,
                "ur": False, "rate": rate, "offset": self.rnd.randrange(1, 30)}

    # --- domestic multiplier list ----------------------------------------

    def make_dom(self):
        names = [b + str(d) for b, _ in UR_BLOCKS for d in range(10)]
        order = names[:]
        self.rnd.shuffle(order)
        dom = {}
        for i, name in enumerate(order):
            dom[name] = i + 1 if i < len(OBLASTS) else self.rnd.randrange(1, len(OBLASTS) + 1)
        self.dom = dom
        self.dom_names = sorted(names)

    # --- log ------------------------------------------------------------

    def report(self, st, mode, when):
        rst = "599" if mode == "CW" else "59"
        if st["ur"]:
            return "%s UR%02d" % (rst, st["oblast"])
        hours = (when - CONTEST_START).total_seconds() / 3600.0
        serial = st["offset"] + int(st["rate"] * hours) + self.rnd.randrange(3)
        return "%s %03d" % (rst, min(serial, 999))

    def pick_band(self, when):
        weights = DAY_WEIGHTS if 7 <= when.hour < 15 else NIGHT_WEIGHTS
        return self.rnd.choices(CONTEST_BANDS, weights)[0]

    def qso(self, st, band, mode, when):
        return {"st": st, "band": band, "mode": mode, "when": when,
                "rst": "599" if mode == "CW" else "59",
                "rcvd": self.report(st, mode, when)}

    def generate(self):
        rnd = self.rnd
        self.make_dom()
        # One UR station per oblast first, so every code shows up.
        ur = []
        by_oblast = {}
        for name in self.dom_names:
            by_oblast.setdefault(self.dom[name], []).append(name)
        for code in range(1, len(OBLASTS) + 1):
            ur.append(self.ur_station(rnd.choice(by_oblast[code])))
        ur += [self.ur_station() for _ in range(40)]
        eu = [self.foreign_station(EU_ENTITIES) for _ in range(85)]
        dx = [self.foreign_station(DX_ENTITIES) for _ in range(70)]
        pools = [(ur, 40), (eu, 35), (dx, 25)]

        seconds = sorted(rnd.sample(range(CONTEST_SECONDS), BASE_QSOS))
        worked = set()
        log = []
        for s in seconds:
            when = CONTEST_START + datetime.timedelta(seconds=s)
            pool = rnd.choices([p for p, _ in pools], [w for _, w in pools])[0]
            for _ in range(50):
                st = rnd.choice(pool)
                band = self.pick_band(when)
                mode = rnd.choices(["CW", "SSB"], [55, 45])[0]
                if (st["call"], band, mode) not in worked:
                    break
            else:
                continue
            worked.add((st["call"], band, mode))
            log.append(self.qso(st, band, mode, when))

        end = CONTEST_START + datetime.timedelta(seconds=CONTEST_SECONDS - 1)

        def later(q, lo, hi):
            t = q["when"] + datetime.timedelta(seconds=rnd.randrange(lo, hi))
            return min(t, end)

        # Exact dupes: same call, band and mode worked again later.
        early = log[:250]
        for ur_side in (True, False):
            for q in rnd.sample([q for q in early if q["st"]["ur"] == ur_side], 3):
                log.append(self.qso(q["st"], q["band"], q["mode"],
                                    later(q, 60, 4 * 3600)))

        # Same call, same band, other mode.
        def other(mode):
            return "SSB" if mode == "CW" else "CW"
        single = [q for q in log[:300]
                  if (q["st"]["call"], q["band"], other(q["mode"])) not in worked]
        for q in rnd.sample(single, 4):
            if (q["st"]["call"], q["band"], other(q["mode"])) not in worked:
                worked.add((q["st"]["call"], q["band"], other(q["mode"])))
                log.append(self.qso(q["st"], q["band"], other(q["mode"]),
                                    later(q, 120, 1800)))

        # Every oblast station worked at least once.
        heard = {q["st"]["call"] for q in log}
        for st in ur[:len(OBLASTS)]:
            if st["call"] not in heard:
                when = CONTEST_START + datetime.timedelta(seconds=rnd.randrange(CONTEST_SECONDS))
                band = self.pick_band(when)
                mode = rnd.choice(["CW", "SSB"])
                worked.add((st["call"], band, mode))
                log.append(self.qso(st, band, mode, when))

        # A few QSOs on non-contest bands.
        for band, mode, pool in (("10", "CW", eu), ("18", "SSB", ur),
                                 ("24", "CW", dx), ("18", "CW", eu)):
            st = rnd.choice(pool)
            when = CONTEST_START + datetime.timedelta(seconds=rnd.randrange(CONTEST_SECONDS))
            log.append(self.qso(st, band, mode, when))

        log.sort(key=lambda q: q["when"])

        rows = []
        for i, q in enumerate(log, 1):
            st = q["st"]
            rows.append({
                "QSOId": i,
                "QSODate": q["when"].strftime("%Y-%m-%d"),
                "QSOTime": q["when"].strftime("%H:%M:%S"),
                "CallSign": st["call"],
                "DigiBand": q["band"],
                "QSOMode": q["mode"],
                "RSTSent": q["rst"],
                "QSOReportRecived": q["rcvd"],
                "DXCCPrefix": st["dxcc"],
                "MainPrefix": main_prefix(st["call"]),
                "Continent": st["cont"],
                "CQZone": str(st["cq"]),
            })
        self.dirty(rows)
        return rows

    def dirty(self, rows):
        """Host data is not always clean: lower case, blanks, NULLs."""
        rnd = self.rnd
        for r in rnd.sample(rows, round(len(rows) * 0.05)):
            r["Continent"] = r["Continent"].lower()
        ur_cw = [r for r in rows if r["DXCCPrefix"] == "UR" and r["QSOMode"] == "CW"
                 and r["QSOReportRecived"].endswith("UR07")]
        if not ur_cw:
            raise RuntimeError("no CW QSO with a UR07 station")
        ur_cw[len(ur_cw) // 2]["QSOReportRecived"] = "  599 ur07 "
        ur_rows = [r for r in rows if r["DXCCPrefix"] == "UR"
                   and r["QSOReportRecived"].strip().upper() == r["QSOReportRecived"]]
        other = [r for r in rows if r["DXCCPrefix"] != "UR"]
        rnd.choice(ur_rows)["QSOReportRecived"] = None
        rnd.choice(other)["QSOReportRecived"] = None
        rnd.choice(ur_rows)["MainPrefix"] = None
        rnd.choice(other)["DXCCPrefix"] = None
        rnd.choice(other)["Continent"] = None
        rnd.choice(other)["CQZone"] = None
        rnd.choice(rows)["RSTSent"] = None


COLUMNS = [
    ('"QSOId"', "INTEGER PRIMARY KEY"), ('"QSODate"', "TEXT"),
    ('"QSOTime"', "TEXT"), ('"CallSign"', "TEXT"), ('"DigiBand"', "TEXT"),
    ('"QSOMode"', "TEXT"), ('"RSTSent"', "TEXT"),
    ('"QSOReportRecived"', "TEXT"), ('"DXCCPrefix"', "TEXT"),
    ('"MainPrefix"', "TEXT"), ('"Continent"', "TEXT"), ('"CQZone"', "TEXT"),
]


def sql_value(v):
    if v is None:
        return "NULL"
    if isinstance(v, int):
        return str(v)
    return "'" + v.replace("'", "''") + "'"


def write_sql(path, rows, cty_label):
    names = [c.strip('"') for c, _ in COLUMNS]
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("-- Sample contest log for the Vondrel DX Contest scoring plug-in.\n")
        f.write("-- Generated by examples/gen-sample-log.py from %s;\n" % cty_label)
        f.write("-- regenerate instead of editing.  Load: sqlite3 sample.db < examples/sample-log.sql\n")
        f.write("BEGIN TRANSACTION;\n")
        f.write('DROP TABLE IF EXISTS "Log";\n')
        f.write('CREATE TABLE "Log" (\n')
        f.write(",\n".join("  %s %s" % c for c in COLUMNS))
        f.write("\n);\n")
        for r in rows:
            f.write('INSERT INTO "Log" VALUES(%s);\n'
                    % ",".join(sql_value(r[n]) for n in names))
        f.write("COMMIT;\n")


def write_dom(path, gen):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii", newline="") as f:
        for name in gen.dom_names:
            code = gen.dom[name]
            f.write("%s=UR%02d %s\r\n" % (name, code, OBLASTS[code - 1]))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cty", default="/usr/share/hamradio-files/cty.dat")
    ap.add_argument("--out", default=os.path.dirname(os.path.abspath(__file__)))
    args = ap.parse_args()
    gen = Generator(args.cty)
    rows = gen.generate()
    versions = sorted(c[3:] for c in gen.exact if re.fullmatch(r"VER\d{8}", c))
    label = os.path.basename(args.cty) + (" version " + versions[-1] if versions else "")
    write_sql(os.path.join(args.out, "sample-log.sql"), rows, label)
    write_dom(os.path.join(args.out, "Plugins", "Vondrel.DOM"), gen)
    print("%d QSOs, %d domestic prefixes" % (len(rows), len(gen.dom_names)))


if __name__ == "__main__":
    main()
