#!/usr/bin/env python3
"""A plain cross-check of a contest's Cabrillo logs, written the way small contest scripts are:
every log in lists, each QSO looked for by a loop over the worked station's log, busted calls by a
loop over every log's callsign. Standard library only. It gives each QSO line the statuses of
`vondrel-score check` (dupe, ok, busted_exch, busted_call, nil, unverified, unique, out_of_period)
and writes OUT/qsos.csv in the same columns, so that the two can be compared on the same logs
(bench/check_bench times both). It scores nothing.

    check_cross.py FOLDER --out DIR [--window MINUTES] [--period START END]

START and END as 2026-03-21T12:00; END is the first minute after the period.
"""
import argparse
import datetime
import os
import re
import statistics
import sys

BANDS = [(1800, 2000, "1.8"), (3500, 4000, "3.5"), (7000, 7300, "7"), (10100, 10150, "10"),
         (14000, 14350, "14"), (18068, 18168, "18"), (21000, 21450, "21"), (24890, 24990, "24"),
         (28000, 29700, "28")]
MODES = {"CW": "CW", "PH": "SSB", "RY": "RTTY", "FM": "FM", "DG": "DG"}
EPOCH = datetime.datetime(2000, 1, 1)


def band_of(khz):
    for lo, hi, name in BANDS:
        if lo <= khz <= hi:
            return name
    return str(khz / 1000)


def minute_of(date, hhmm):
    d = datetime.datetime.strptime(date + " " + hhmm, "%Y-%m-%d %H%M")
    return int((d - EPOCH).total_seconds() // 60)


def parse_period(text):
    return int((datetime.datetime.strptime(text, "%Y-%m-%dT%H:%M") - EPOCH).total_seconds() // 60)


def read_log(path):
    call, qsos = None, []
    with open(path, encoding="latin-1") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if ":" not in line:
                continue
            tag, value = line.split(":", 1)
            tag = tag.strip().upper()
            if tag == "CALLSIGN":
                call = value.strip().upper()
            elif tag == "QSO":
                fields = value.split()
                if len(fields) < 10:
                    continue
                try:
                    khz = float(fields[0])
                    minute = minute_of(fields[2], fields[3])
                except ValueError:
                    continue
                qsos.append({"line": number, "band": band_of(khz), "mode": MODES.get(fields[1].upper(), fields[1]),
                             "date": fields[2], "time": fields[3], "minute": minute, "sent": fields[6],
                             "call": fields[7].upper(), "rcvd": fields[9], "status": None,
                             "correct_call": "", "correct_exch": "", "partner": ""})
    if call is None:
        call = os.path.splitext(os.path.basename(path))[0].upper()
    return call, qsos


def one_edit(a, b):
    if a == b or abs(len(a) - len(b)) > 1:
        return False
    if len(a) == len(b):
        return sum(1 for x, y in zip(a, b) if x != y) == 1
    if len(a) > len(b):
        a, b = b, a
    for i in range(len(b)):
        if b[:i] + b[i + 1:] == a:
            return True
    return False


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("folder")
    ap.add_argument("--out", required=True)
    ap.add_argument("--window", type=int, default=5)
    ap.add_argument("--period", nargs=2)
    args = ap.parse_args()

    logs = {}
    for name in sorted(os.listdir(args.folder)):
        call, qsos = read_log(os.path.join(args.folder, name))
        logs[call] = qsos  # two logs of one callsign: the last one given

    # Dupes.
    for call, qsos in logs.items():
        seen = set()
        for q in qsos:
            key = (q["call"], q["band"], q["mode"])
            if key in seen:
                q["status"] = "dupe"
            seen.add(key)

    # Clock offsets: the median difference to the partners' logs, twice (the second time with the
    # partners' own offsets taken off); within two minutes the window takes care of it.
    offset = {call: 0 for call in logs}
    for _ in range(2):
        found = {}
        for call, qsos in logs.items():
            diffs = []
            for q in qsos:
                if q["status"] or q["call"] not in logs:
                    continue
                best = None
                for p in logs[q["call"]]:
                    if p["call"] == call and p["band"] == q["band"] and p["mode"] == q["mode"]:
                        d = q["minute"] - (p["minute"] - offset[q["call"]])
                        if abs(d) <= 90 and (best is None or abs(d) < abs(best)):
                            best = d
                if best is not None:
                    diffs.append(best)
            o = round(statistics.median(diffs)) if len(diffs) >= 3 else 0
            found[call] = o if abs(o) >= 2 else 0
        offset = found

    # The period.
    if args.period:
        start, end = parse_period(args.period[0]), parse_period(args.period[1])
        for call, qsos in logs.items():
            for q in qsos:
                t = q["minute"] - offset[call]
                if not q["status"] and not start <= t < end:
                    q["status"] = "out_of_period"

    def near(call, q, p, other):
        return abs((q["minute"] - offset[call]) - (p["minute"] - offset[other])) <= args.window

    # Exact matches: our call in the worked station's log.
    for call, qsos in logs.items():
        for q in qsos:
            if q["status"] or q["call"] not in logs:
                continue
            other = q["call"]
            best = None
            for p in logs[other]:
                if (p["status"] is None and "matched" not in p and p["call"] == call and p["band"] == q["band"]
                        and p["mode"] == q["mode"] and near(call, q, p, other)):
                    if best is None or abs(p["minute"] - q["minute"]) < abs(best["minute"] - q["minute"]):
                        best = p
            if best is not None:
                q["matched"] = best["matched"] = True
                for a, b in ((q, best), (best, q)):
                    a["partner"] = str(b["line"])
                q["status"] = "ok" if q["rcvd"] == best["sent"] else "busted_exch"
                best["status"] = "ok" if best["rcvd"] == q["sent"] else "busted_exch"
                if q["status"] == "busted_exch":
                    q["correct_exch"] = best["sent"]
                if best["status"] == "busted_exch":
                    best["correct_exch"] = q["sent"]

    # Busted calls: a log one edit from the logged call holds an unmatched QSO with us.
    calls = list(logs)
    for call, qsos in logs.items():
        for q in qsos:
            if q["status"]:
                continue
            for other in calls:
                if other == call or not one_edit(other, q["call"]):
                    continue
                for p in logs[other]:
                    if (p["status"] is None and p["call"] == call and p["band"] == q["band"] and p["mode"] == q["mode"]
                            and near(call, q, p, other)):
                        q["status"], q["correct_call"], q["partner"] = "busted_call", other, str(p["line"])
                        p["status"] = "ok" if p["rcvd"] == q["sent"] else "busted_exch"
                        p["partner"] = str(q["line"])
                        if p["status"] == "busted_exch":
                            p["correct_exch"] = q["sent"]
                        break
                if q["status"]:
                    break

    # What is left: nil where the worked station sent a log; else unverified, unique, or busted by
    # the oblast code a clear majority (two thirds, at least three) of the other logs received.
    heard = {}
    for call, qsos in logs.items():
        for q in qsos:
            heard.setdefault(q["call"], {}).setdefault(call, set()).add(q["rcvd"])
    for call, qsos in logs.items():
        for q in qsos:
            if q["status"]:
                continue
            if q["call"] in logs:
                q["status"] = "nil"
                continue
            others = {log: codes for log, codes in heard[q["call"]].items() if log != call}
            q["status"] = "unverified" if others else "unique"
            if re.fullmatch(r"UR\d\d", q["rcvd"]):
                votes = {}
                for codes in others.values():
                    for code in codes:
                        votes[code] = votes.get(code, 0) + 1
                for code, k in votes.items():
                    if k >= 3 and 3 * k >= 2 * len(others) and code != q["rcvd"] and re.fullmatch(r"UR\d\d", code):
                        q["status"], q["correct_exch"] = "busted_exch", code

    os.makedirs(args.out, exist_ok=True)
    with open(os.path.join(args.out, "qsos.csv"), "w") as f:
        f.write("log,line,status,call,band,mode,time,correct_call,correct_exch,partner_line\n")
        for call, qsos in logs.items():
            for q in qsos:
                f.write(",".join([call, str(q["line"]), q["status"], q["call"], q["band"], q["mode"],
                                  q["date"] + " " + q["time"], q["correct_call"], q["correct_exch"],
                                  q["partner"]]) + "\n")
    print("check_cross: %d logs, %d QSO lines" % (len(logs), sum(len(q) for q in logs.values())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
