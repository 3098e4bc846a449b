#!/usr/bin/env python3
"""Generate the sample ADIF log of a Vondrel DX Contest station (UT0ZZ, a made-up call).

Writes sample-log.adi next to this script.  The worked callsigns come from the
super-check-partial file MASTER.SCP and the exact-callsign entries of cty.dat,
both from the Debian package hamradio-files; a fixed seed drives every random
choice, so the output is the same for the same input files.

The log is a real operator's kind of mess: portable calls (/P, /QRP, DL/...,
K1ABC/4), exact-call entries of cty.dat, maritime mobiles (/MM), dupes, the same
call on several bands and modes, lower-case calls and reports, BAND or only
FREQ, SSB (as SSB, USB or LSB) and CW, a few QSOs on 10, 18 and 24 MHz, and
three broken records: one without a callsign, one without a band, and a last
one whose field length runs past the end of the file.

Usage: python3 examples/gen-sample-adif.py [--scp MASTER.SCP] [--cty cty.dat]
"""

import argparse
import datetime
import os
import random

SEED = 20241103
OWN_CALL = "UT0ZZ"
START = datetime.datetime(2024, 11, 2, 12, 0, 0)
QSOS = 420

HERE = os.path.dirname(os.path.abspath(__file__))
HAMRADIO = "/usr/share/hamradio-files"

# (ADIF band, low kHz, high kHz, weight)
BANDS = [("160m", 1810, 1990, 6), ("80m", 3505, 3790, 14), ("40m", 7005, 7190, 22),
         ("20m", 14005, 14340, 24), ("15m", 21005, 21440, 14), ("10m", 28005, 28690, 8)]
WARC = [("30m", 10105, 10140), ("17m", 18070, 18160), ("12m", 24895, 24985)]


def read_scp(path):
    calls = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                calls.append(line)
    return calls


def read_cty_exact(path):
    """Exact-callsign entries without a slash, and the primary prefix of the first entity."""
    with open(path, encoding="latin-1") as f:
        text = f.read()
    exact = []
    for record in text.split(";"):
        fields = record.split(":")
        if len(fields) < 9:
            continue
        for tok in ":".join(fields[8:]).replace("\n", "").split(","):
            tok = tok.strip()
            if tok.startswith("="):
                body = tok[1:].split("(")[0].split("[")[0]
                if "/" not in body:
                    exact.append(body)
    return exact


def read_dom(path):
    dom = {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            if "=" in line:
                key, value = line.strip().split("=", 1)
                dom[key] = value.split()[0]
    return dom


def main_prefix(call):
    digits = [i for i, c in enumerate(call) if c.isdigit()]
    return call[:digits[-1] + 1] if digits else call


def field(name, value):
    return "<%s:%d>%s" % (name, len(value.encode("latin-1")), value)


class Log:
    def __init__(self, scp, exact, dom):
        self.rnd = random.Random(SEED)
        self.dom = dom
        ur = [c for c in scp if main_prefix(c) in dom and "/" not in c]
        us = [c for c in scp if c[:1] in "KWN" and c[1:2].isdigit() and "/" not in c]
        other = [c for c in scp if "/" not in c and c not in set(ur)]
        self.ur = self.rnd.sample(ur, 140)
        self.us = self.rnd.sample(us, 20)
        self.other = self.rnd.sample(other, 200)
        self.exact = self.rnd.sample(sorted(set(exact)), 6)
        self.serial = 0
        self.time = START
        self.records = []

    def station(self):
        r = self.rnd.random()
        if r < 0.40:
            call = self.rnd.choice(self.ur)
        elif r < 0.45:
            call = self.rnd.choice(self.us)
        elif r < 0.47:
            call = self.rnd.choice(self.exact)
        else:
            call = self.rnd.choice(self.other)
        r = self.rnd.random()
        if r < 0.03:
            call += "/P"
        elif r < 0.04:
            call += "/QRP"
        elif r < 0.05:
            call += "/M"
        elif r < 0.06 and call in self.ur:
            call = self.rnd.choice(["DL", "OK", "SP", "HA"]) + "/" + call
        elif r < 0.07 and call in self.us:
            call += "/" + str(self.rnd.randrange(10))
        elif r < 0.075:
            call += "/MM"
        return call

    def exchange(self, call):
        base = call.split("/")[1] if call.count("/") == 1 and len(call.split("/")[0]) <= 2 else call.split("/")[0]
        oblast = self.dom.get(main_prefix(base))
        if oblast:
            return oblast
        return "%03d" % self.rnd.randrange(1, 999)

    def qso(self, call, band=None, mode=None, when=None):
        self.serial += 1
        self.time += datetime.timedelta(seconds=self.rnd.randrange(20, 330))
        if band is None:
            if self.rnd.random() < 0.03:
                band = self.rnd.choice(WARC)
            else:
                band = self.rnd.choices([b[:3] for b in BANDS], [b[3] for b in BANDS])[0]
        if mode is None:
            mode = "CW" if self.rnd.random() < 0.55 else "SSB"
        name, low, high = band
        khz = self.rnd.randrange(low, high) + self.rnd.choice([0, 0.5])
        rst = "599" if mode == "CW" else "59"
        fields = [field("CALL", call.lower() if self.rnd.random() < 0.02 else call)]
        r = self.rnd.random()
        if r < 0.75:
            fields.append(field("BAND", name if self.rnd.random() < 0.9 else name.upper()))
            fields.append(field("FREQ", "%.4f" % (khz / 1000.0)))
        else:
            fields.append(field("FREQ", "%.4f" % (khz / 1000.0)))
        if mode == "SSB":
            r = self.rnd.random()
            if r < 0.6:
                fields.append(field("MODE", "SSB"))
                fields.append(field("SUBMODE", "LSB" if low < 10000 else "USB"))
            else:
                fields.append(field("MODE", "LSB" if low < 10000 else "USB"))
        else:
            fields.append(field("MODE", "CW"))
        when = self.time
        fields.append(field("QSO_DATE", when.strftime("%Y%m%d")))
        fields.append(field("TIME_ON", when.strftime("%H%M%S")))
        fields.append(field("RST_SENT", rst))
        fields.append(field("STX", "%03d" % self.serial))
        fields.append(field("RST_RCVD", rst))
        exch = self.exchange(call)
        if exch.startswith("UR") and self.rnd.random() < 0.03:
            exch = " " + exch.lower() + " "
        fields.append(field("SRX_STRING", exch))
        fields.append(field("STATION_CALLSIGN", OWN_CALL))
        fields.append(field("OPERATOR", OWN_CALL))
        self.records.append((call, band, mode, " ".join(fields) + " <EOR>\n"))

    def build(self):
        for _ in range(QSOS):
            self.qso(self.station())
            # Now and then the same station again: another band, another mode, or a dupe.
            r = self.rnd.random()
            prev_call, prev_band, prev_mode, _ = self.records[-1]
            if r < 0.05:
                self.qso(prev_call, prev_band, prev_mode)  # dupe
            elif r < 0.10:
                self.qso(prev_call, None, "CW" if prev_mode == "SSB" else "SSB")
        lines = [r[3] for r in self.records]
        # Two broken records among the others, and a truncated last one.
        lines.insert(57, field("BAND", "20m") + " " + field("MODE", "CW") + " " + field("RST_RCVD", "599") + " <EOR>\n")
        lines.insert(233, field("CALL", self.rnd.choice(self.other)) + " " + field("MODE", "CW") + " <EOR>\n")
        lines.append(field("CALL", self.rnd.choice(self.ur)) + " " + field("BAND", "40m") + " <COMMENT:80>cut off\n")
        return lines


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--scp", default=os.path.join(HAMRADIO, "MASTER.SCP"))
    ap.add_argument("--cty", default=os.path.join(HAMRADIO, "cty.dat"))
    args = ap.parse_args()
    log = Log(read_scp(args.scp), read_cty_exact(args.cty), read_dom(os.path.join(HERE, "Plugins", "Vondrel.DOM")))
    header = ("Sample log of a Vondrel DX Contest station, written by examples/gen-sample-adif.py\n"
              + field("ADIF_VER", "3.1.0") + "\n" + field("PROGRAMID", "gen-sample-adif") + "\n<EOH>\n")
    with open(os.path.join(HERE, "sample-log.adi"), "w", encoding="latin-1", newline="\n") as f:
        f.write(header)
        f.writelines(log.build())


if __name__ == "__main__":
    main()
