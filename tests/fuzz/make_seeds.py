#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets from the sample files in examples/.

Run from anywhere: python3 tests/fuzz/make_seeds.py. The seeds are kept in the tree; change this
script and run it again rather than editing them.
"""
import pathlib
import re
import struct

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "tests" / "fuzz" / "corpus"

# Operations of entry_points_fuzz, one byte each.
ADD, SCORE, GRAB, PATCH, TEXT, RECORD, RELEASE, PUMP, RUN, RECALC, OBLAST, BAND, DRAW, CLOSE, ROW, NESTED, SETTING = range(17)
# Text targets of TEXT: 1 + index into the record's regions (TableName, CallSign, unused, slots).
CALL, BAND_SLOT, MODE, CONTINENT, REPORT, MAIN_PREFIX, DXCC_PREFIX = 1, 3, 4, 5, 6, 10, 11


def text(slot, value):
    b = value.encode("latin-1")
    return bytes([TEXT, slot, len(b)]) + b


def qso(call, band, mode, report, dxcc, main, cont):
    return (text(CALL, call) + text(BAND_SLOT, band) + text(MODE, mode) + text(REPORT, report)
            + text(DXCC_PREFIX, dxcc) + text(MAIN_PREFIX, main) + text(CONTINENT, cont))


def sample_rows():
    sql = (ROOT / "examples" / "sample-log.sql").read_text(encoding="latin-1")
    rows = []
    for m in re.finditer(r"VALUES\((.*)\);", sql):
        fields = [f.strip() for f in re.split(r",(?=(?:[^']*'[^']*')*[^']*$)", m.group(1))]
        rows.append([None if f == "NULL" else f.strip("'") for f in fields])
    return rows


def short(value):
    b = value.encode("latin-1")[:255]
    return bytes([len(b)]) + b + bytes(255 - len(b))


def record(row):
    # The native record: an 8-byte connection (the target puts the live one in), 4 unused bytes,
    # TableName, CallSign, 16 unused bytes, then 21 slots.
    _, _, _, call, band, mode, _, report, dxcc, main, cont, zone = [v or "" for v in row]
    slots = [band, mode, cont, report, "", "", "", main, dxcc, zone, "", "", "", "UT0ZZ", "EU", "", "UR",
             "", "", "", ""]
    rec = bytes(12) + short("Log") + short(call) + bytes(16) + b"".join(short(s) for s in slots)
    assert len(rec) == 5916
    return rec


def entry_points(rows):
    seeds = {}
    log = b"".join(qso(r[3] or "", r[4] or "", r[5] or "", r[7] or "", r[8] or "", r[9] or "", r[10] or "")
                   + bytes([ADD, GRAB]) for r in rows[24:34])
    seeds["ten-qsos"] = log
    seeds["oblast-window"] = bytes([OBLAST, BAND, 4, DRAW]) + log[:400] + bytes([DRAW, BAND, 6, DRAW, CLOSE, 0])
    seeds["recalc-with-rows"] = (bytes([ROW, 0x10]) + b"".join(bytes([len(v)]) + v.encode() for v in
                                 ["UT0ZZ", "14", "CW", "599 UR05", "UR", "UT0", "eu", "16"])
                                 + bytes([ROW, 0xFF]) + bytes(8) + bytes([RECALC, OBLAST, RECALC, DRAW]))
    seeds["nested-calls"] = (bytes([NESTED, 0, NESTED, 3, RECALC, NESTED, 2, NESTED, 1, PUMP, NESTED, 4, PUMP, RUN])
                             + qso("DL1ZZZ", "7", "SSB", "59 ur12 ", "DL", "DL1", "EU") + bytes([ADD, SCORE]))
    seeds["release-and-run"] = (bytes([ADD, RELEASE, ADD, SCORE, GRAB, RUN, OBLAST, RELEASE, PUMP, RUN, OBLAST,
                                       CLOSE, 1, PUMP, RUN, CLOSE, 2]))
    seeds["whole-record"] = bytes([RECORD]) + record(rows[40]) + bytes([ADD, SCORE, GRAB, PATCH, 7, 3, 2, 0x31,
                                                                          0x34, ADD])
    def setting(window, name, value):
        return bytes([SETTING, window, name, len(value)]) + value.encode()
    # What an earlier run left in the registry: a placement far off any screen, a band that is none.
    seeds["stored-settings"] = (bytes([RELEASE, PUMP, OBLAST, PUMP, RELEASE, PUMP]) + setting(0, 0, "2147483647")
                                + setting(1, 2, "99999999999") + setting(1, 5, "-3") + bytes([RUN, OBLAST, DRAW]))
    # An own station outside UR: prefixes and continents in other letter cases and with blanks.
    OWN_PREFIX, OWN_CONTINENT = 19, 17
    seeds["own-station-abroad"] = (text(OWN_PREFIX, "DL") + text(OWN_CONTINENT, "EU")
                                   + qso("DL2ZZZ", "14", "CW", "599 001", "dl", "DL2", "eu") + bytes([SCORE, ADD])
                                   + qso("UT0ZZ", "14", "CW", "599 UR05", "UR ", "UT0", "EU") + bytes([SCORE, ADD])
                                   + qso("K1ZZZ", "7", "CW", "599 002", "K", "K1", "NA ") + bytes([ADD, ADD]))
    # Table names: another letter case, one that tries to end the statement, one with a NUL.
    TABLE = 0
    seeds["table-names"] = (text(TABLE, "lOG") + bytes([RECALC, 0]) + text(TABLE, 'Log" --') + bytes([RECALC, 0])
                            + text(TABLE, "Log\x00x") + bytes([RECALC, 1]) + text(TABLE, "Log") + bytes([RECALC, 1]))
    d = OUT / "entry_points_fuzz"
    d.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        (d / name).write_bytes(data)


def dom_list():
    dom = (ROOT / "examples" / "Plugins" / "Vondrel.DOM").read_bytes()
    lines = dom.split(b"\r\n")
    d = OUT / "dom_list_fuzz"
    d.mkdir(parents=True, exist_ok=True)
    (d / "crlf").write_bytes(b"\r\n".join(lines[:12]) + b"\r\n")
    (d / "lone-lf").write_bytes(b"\n".join(lines[12:24]))
    (d / "lone-cr").write_bytes(b"\r".join(lines[24:36]) + b"\r")
    (d / "odd-lines").write_bytes(b"AB=UR05 x\r\nab=UR07\nAB =UR09\rK=a=b\n=UR11\nno equals\n\nB= UR05\nE=UR7\nD=\n"
                                  + lines[40] + b"\x00" + lines[41])


def adif():
    adi = (ROOT / "examples" / "sample-log.adi").read_bytes()
    head, _, body = adi.partition(b"<EOH>")
    records = [r for r in body.split(b"<EOR>") if r.strip()]
    d = OUT / "adif_fuzz"
    d.mkdir(parents=True, exist_ok=True)
    (d / "with-header").write_bytes(head + b"<EOH>" + b"<EOR>".join(records[:4]) + b"<EOR>\n")
    (d / "no-header").write_bytes(b"<EOR>".join(r.lstrip() for r in records[4:8]) + b"<EOR>")
    (d / "no-last-eor").write_bytes(records[8].lstrip() + b"<eor>" + records[9])
    (d / "lower-case-and-types").write_bytes(b"<call:5:s>ut0zz<band:3>20m<mode:3>ssb<rst_rcvd:2>59"
                                             b"<srx_string:6> ur05 <eor>\r\n<CALL:6>DL1ZZZ<FREQ:6>7.0251<EOR>")


def cabrillo(rows):
    lines = ["START-OF-LOG: 3.0", "CONTEST: VONDREL-DX", "CALLSIGN: UT0ZZ", "CATEGORY-OPERATOR: SINGLE-OP"]
    khz = {"1.8": "1830", "3.5": "3510", "7": "7025", "10": "10110", "14": "14025", "18": "18080", "21": "21050",
           "24": "24900", "28": "28050"}
    for n, r in enumerate(rows[:12], 1):
        _, date, time, call, band, mode, rst, report, *_ = [v or "" for v in r]
        rcvd = report.split() or ["599", "-"]
        mo = {"CW": "CW", "SSB": "PH"}.get(mode, "RY")
        lines.append(f"QSO: {khz.get(band, band)} {mo} {date} {time[:5].replace(':', '')} UT0ZZ {rst or 599} "
                     f"{n:03} {call} {rcvd[0]} {rcvd[-1]}")
    lines.append("END-OF-LOG:")
    d = OUT / "cabrillo_fuzz"
    d.mkdir(parents=True, exist_ok=True)
    (d / "sample").write_text("\r\n".join(lines[:10] + lines[-1:]) + "\r\n", encoding="latin-1")
    (d / "struck-out-and-bad").write_text("\n".join(lines[:3] + ["X-" + lines[10], lines[11] + " 1 extra",
                                                                 "QSO: 14O25 CW 2024-11-02 1200 UT0ZZ 599 1 DL1ZZZ 599 2",
                                                                 "QSO: 50 PH 2024-11-02 1200 UT0ZZ 59 1 DL1ZZZ 59 ur05",
                                                                 "no tag here"]), encoding="latin-1")


def cty_dat(path="/usr/share/hamradio-files/cty.dat"):
    text = pathlib.Path(path).read_text(encoding="latin-1")
    entities = [e.strip("\r\n") + ";\n" for e in text.split(";") if e.strip()]
    d = OUT / "cty_dat_fuzz"
    d.mkdir(parents=True, exist_ok=True)
    (d / "first").write_text("".join(entities[:3]), encoding="latin-1")
    ukraine = [e for e in entities if e.startswith("Ukraine:")]
    overrides = [e for e in entities if "(" in e and "[" in e and "=" in e]
    (d / "ukraine").write_text("".join(ukraine[:1]), encoding="latin-1")
    small = min(overrides, key=len)
    (d / "overrides").write_text(small, encoding="latin-1")
    (d / "starred").write_text("".join(e for e in entities if e.lstrip().split(":")[7:8] and "*" in e.split(":")[7])[:1500]
                               or entities[-1], encoding="latin-1")


def score_cli(rows):
    # score_cli_fuzz: a byte of option flags, a byte that picks the format, the option texts (each
    # its length first) in flag order, then the log.
    STRICT, FORMAT, OWN_CALL, OWN_PREFIX, CABRILLO, QSOS, ARG1, ARG2 = (1 << i for i in range(8))
    ADIF, CABRILLO_FORMAT = 0, 1

    def texts(*values):
        return b"".join(bytes([len(v)]) + v for v in values)

    adi = (ROOT / "examples" / "sample-log.adi").read_bytes()
    head, _, body = adi.partition(b"<EOH>")
    records = [r for r in body.split(b"<EOR>") if r.strip()]
    cabrillo = (OUT / "cabrillo_fuzz" / "sample").read_bytes()
    d = OUT / "score_cli_fuzz"
    d.mkdir(parents=True, exist_ok=True)
    (d / "adif").write_bytes(bytes([0, 0]) + head + b"<EOH>" + b"<EOR>".join(records[:6]) + b"<EOR>\n")
    (d / "cabrillo-written-strict").write_bytes(bytes([STRICT | CABRILLO | QSOS, 0]) + cabrillo)
    (d / "cabrillo-cr-as-adif").write_bytes(bytes([FORMAT, ADIF]) + cabrillo.replace(b"\r\n", b"\r"))
    (d / "own-station-and-bytes").write_bytes(
        bytes([OWN_CALL | OWN_PREFIX | FORMAT, CABRILLO_FORMAT]) + texts(b"dl1zzz", b"ur")
        + cabrillo.replace(b"UT0ZZ 599 001", b"UT0ZZ 599 001 Q\xc4\x80Q1ZZ", 1))
    (d / "more-arguments").write_bytes(bytes([ARG1 | ARG2, 0]) + texts(b"--dom", b"/nonexistent.dom")
                                       + b"<CALL:5>DL1AB<BAND:3>20m<EOR><CALL:0><EOR>")


if __name__ == "__main__":
    rows = sample_rows()
    entry_points(rows)
    dom_list()
    adif()
    cabrillo(rows)
    cty_dat()
    score_cli(rows)
