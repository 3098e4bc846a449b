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
ADD, SCORE, GRAB, PATCH, TEXT, RECORD, RELEASE, PUMP, RUN, RECALC, OBLAST, BAND, DRAW, CLOSE, ROW, NESTED = range(16)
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


if __name__ == "__main__":
    rows = sample_rows()
    entry_points(rows)
    dom_list()
