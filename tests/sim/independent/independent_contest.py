#!/usr/bin/env python3
"""A simulated contest made apart from vondrel-sim, with an error model of its own, to cross-check
`vondrel-score check`: a folder of Cabrillo 3.0 logs and, per QSO line, the verdict a careful
organiser gives it by the contest's documented rules, in vondrel-sim's truth.csv columns (so that
`vondrel-sim compare truth.csv qsos.csv` scores a check against it). Standard library only.

    independent_contest.py --out DIR [--seed N] [--stations N] [--mean-qsos N] [--errors F]
                           [--cty FILE] [--shape contest|pileup]

The stations: about a third Ukrainian (UR, UT, US, UX and a digit; they send their oblast, UR01 to
UR27), the others of countries that cty.dat gives by a plain letter prefix (serial numbers). The
QSOs: 24 hours from 2026-12-19 12:00 UTC, six bands, CW and SSB. The errors, each drawn on its own
QSO or log: a QSO one side did not log; a callsign busted by a Morse-like substitution, a dropped,
added or doubled letter, two neighbours swapped, or two edits, sometimes into a similar callsign of
the same pile-up; both sides busting each other; a busted callsign with a wrong exchange; a
repeat QSO (dupe), sometimes with the repeat's callsign busted against the partner's dupe line; a
wrong band on one side or on both; an exchange copied wrong; QSOs just outside the period; a log's
clock off by minutes or an hour; a home log saying on every line it sent another oblast; portable
stations (/P) logged without the /P by some partners (accepted).

The verdicts: a line outside the period by its real time is out_of_period; a busted callsign whose
partner's log holds the QSO is busted_call; among the rest, per worked station, band and mode the
line the partner's log confirms, else the first, is the QSO and the others dupes; a line the
partner's log holds on the same band and mode is ok, or busted_exch where the exchange received is
not what was sent (a home station's oblast: what a clear majority of the logs that worked it
copied, at least three and two thirds, else its log's sent field; a serial: the sender's log);
a line naming a station that sent a log which does not hold it is nil; otherwise unique (no
other log has that callsign) or unverified. Wrong bands on one side leave both lines nil.

--shape pileup: one run station and --stations callers (UT0AAA, UT0AAB, ...: in each block of 676
any two callsigns are one or two edits apart) calling it in turn, two or three a minute on one band,
with the usual errors (the speed of matching in a pile-up; a truth too).
"""
import argparse
import datetime
import math
import os
import random
import sys

START = datetime.datetime(2026, 12, 19, 12, 0)
PERIOD = 24 * 60
# band text (as the check names it), CW and SSB frequencies in kHz
BANDS = [("1.8", 1825, 1850), ("3.5", 3530, 3700), ("7", 7020, 7100), ("14", 14030, 14200),
         ("21", 21030, 21250), ("28", 28030, 28500)]
NIGHT = [4, 6, 5, 3, 1, 0.3]
DAY = [0.3, 1, 4, 6, 5, 3]
# Letters a CW operator takes for one another (dots and dashes miscounted or run together).
MORSE_LIKE = {
    "E": "IT", "I": "ESH", "S": "HI5", "H": "S5", "5": "H", "T": "EM", "M": "TO", "O": "M0",
    "0": "O", "A": "WNR", "W": "AJ", "J": "W1", "1": "J", "N": "DA", "D": "BN", "B": "D6",
    "6": "B", "U": "VA", "V": "U4", "4": "V", "K": "CY", "C": "KY", "Y": "CQ", "Q": "Y",
    "R": "LA", "L": "RF", "F": "L", "G": "Z7", "Z": "G", "7": "G", "P": "X", "X": "P",
    "2": "3", "3": "2", "8": "9", "9": "8",
}
HOME_PREFIXES = ["UR", "UT", "US", "UX"]


# ---------------------------------------------------------------- cty.dat

def read_cty(path):
    """Entities as (primary prefix, plain aliases) and every alias -> entity's primary prefix."""
    entities, alias, exact = [], {}, set()
    current = None
    with open(path, encoding="latin-1") as f:
        for raw in f:
            if not raw.startswith((" ", "\t")):
                parts = raw.split(":")
                if len(parts) < 8:
                    continue
                current = [parts[7].strip().lstrip("*"), []]
                entities.append(current)
                continue
            for tok in raw.replace(";", ",").split(","):
                tok = tok.strip()
                if not tok or current is None:
                    continue
                cut = len(tok)
                for ch in "([{<~":
                    if ch in tok:
                        cut = min(cut, tok.index(ch))
                tok = tok[:cut]
                if tok.startswith("="):
                    exact.add(tok[1:])
                    continue
                alias.setdefault(tok, current[0])
                current[1].append(tok)
    return entities, alias, exact


class Cty:
    def __init__(self, path):
        self.entities, self.alias, self.exact = read_cty(path)
        self.longest = max(len(a) for a in self.alias)

    def country(self, call):
        call = call.split("/")[0]
        for n in range(min(len(call), self.longest), 0, -1):
            e = self.alias.get(call[:n])
            if e is not None:
                return e
        return ""


# ---------------------------------------------------------------- callsigns

def damerau(a, b):
    d = [[0] * (len(b) + 1) for _ in range(len(a) + 1)]
    for i in range(len(a) + 1):
        d[i][0] = i
    for j in range(len(b) + 1):
        d[0][j] = j
    for i in range(1, len(a) + 1):
        for j in range(1, len(b) + 1):
            d[i][j] = min(d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1]))
            if i > 1 and j > 1 and a[i - 1] == b[j - 2] and a[i - 2] == b[j - 1]:
                d[i][j] = min(d[i][j], d[i - 2][j - 2] + 1)
    return d[len(a)][len(b)]


def base_call(call):
    return call.split("/")[0]


class Calls:
    def __init__(self, rng, cty):
        self.rng, self.cty, self.used = rng, cty, set()
        self.foreign = [(p, [a for a in aliases if a.isalpha() and len(a) <= 2])
                        for p, aliases in cty.entities if p != "UR"]
        self.foreign = [(p, a) for p, a in self.foreign if a]
        # Busier countries weigh more: those of one- or two-letter European-style prefixes.
        self.weights = [3.0 if len(p) <= 2 and p[0] in "DFGIKOPS" else 0.3 for p, _ in self.foreign]

    def letters(self, least):
        r = self.rng.random()
        n = max(least, 1 if r < 0.05 else 2 if r < 0.45 else 3)
        return "".join(self.rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ") for _ in range(n))

    def free(self, call, country):
        return (call not in self.used and base_call(call) not in self.used and call not in self.cty.exact
                and self.cty.country(call) == country)

    def take(self, call):
        self.used.add(call)
        self.used.add(base_call(call))
        return call

    def home(self):
        while True:
            call = self.rng.choice(HOME_PREFIXES) + str(self.rng.randrange(10)) + self.letters(2)
            if self.free(call, "UR"):
                return self.take(call)

    def abroad(self):
        while True:
            prefix, aliases = self.rng.choices(self.foreign, weights=self.weights)[0]
            call = self.rng.choice(aliases) + str(self.rng.randrange(10)) + self.letters(1)
            if self.free(call, prefix):
                return self.take(call), prefix

    def similar(self, call, edits=1):
        """A free callsign `edits` edits from `call` in its suffix, of the same country, or None."""
        country = self.cty.country(call)
        digit = max(i for i, c in enumerate(call) if c.isdigit())
        for _ in range(20):
            x = call
            for _ in range(edits):
                k = self.rng.randrange(digit + 1, len(x))
                x = x[:k] + self.rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ") + x[k + 1:]
            if x != call and damerau(x, call) == edits and self.free(x, country):
                return self.take(x)
        return None


def bust(rng, call, kind):
    """The callsign as copied wrong: one edit of `kind`, or two."""
    base, rest = call, ""
    if "/" in call:
        base, rest = call.split("/", 1)
        rest = "/" + rest
    for _ in range(50):
        k = rng.randrange(len(base))
        if kind == "sub":
            c = base[k]
            x = base[:k] + rng.choice(MORSE_LIKE.get(c, "E")) + base[k + 1:]
        elif kind == "drop":
            x = base[:k] + base[k + 1:]
        elif kind == "add":
            x = base[:k] + rng.choice([base[k], rng.choice("ESTIHNDAM")]) + base[k:]
        elif kind == "swap":
            if k + 1 >= len(base) or base[k] == base[k + 1]:
                continue
            x = base[:k] + base[k + 1] + base[k] + base[k + 2:]
        else:  # two edits: two substitutions or a swap and a substitution
            x = bust(rng, base, rng.choice(["sub", "swap"]))
            x = bust(rng, x, "sub")
        if len(x) >= 3 and any(ch.isdigit() for ch in x) and damerau(x, base) == (2 if kind == "two" else 1):
            return x + rest
    return None


# ---------------------------------------------------------------- stations and QSOs

class Station:
    def __init__(self, call, home, oblast):
        self.call, self.home, self.oblast = call, home, oblast
        self.sends_log = False
        self.activity = 1.0
        self.offset = 0  # minutes its clock is ahead
        self.logged_oblast = ""  # what its log says it sent, where that is wrong
        self.neighbours = []  # stations one or two edits away (similar calls)


class Side:
    """One station's view of a QSO: whether and how it logged it."""

    def __init__(self):
        self.logged = True
        self.call = ""  # the callsign logged
        self.band = 0
        self.jitter = 0
        self.copied = None  # exchange received, None: as sent
        self.line = 0


class Qso:
    def __init__(self, a, b, minute, band, mode, kind=""):
        self.st = [a, b]
        self.minute, self.band, self.mode, self.kind = minute, band, mode, kind
        self.side = [Side(), Side()]
        self.sent = ["", ""]  # what each side really sent


def lognormal_activity(rng, mean):
    sigma = 1.1
    return rng.lognormvariate(math.log(mean) - sigma * sigma / 2, sigma)


def make_stations(rng, cty, n, mean, shape):
    calls = Calls(rng, cty)
    stations = []
    if shape == "pileup":
        run = Station(calls.abroad()[0], False, "")
        run.sends_log, run.activity = True, float(n)
        stations.append(run)
        # Callsigns that differ in two letters of the suffix (any two of a block of 676 are at
        # most two edits apart), block after block in the last letter.
        alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
        dense = ["UT0" + x + y + z for z in alphabet for x in alphabet for y in alphabet]
        for call in dense[:n]:
            if calls.free(call, "UR"):
                stations.append(Station(calls.take(call), True, "UR%02d" % rng.randint(1, 27)))
        for s in stations[1:]:
            s.sends_log = rng.random() < 0.7
        return stations
    for _ in range(n):
        if rng.random() < 0.35:
            stations.append(Station(calls.home(), True, "UR%02d" % rng.randint(1, 27)))
        else:
            stations.append(Station(calls.abroad()[0], False, ""))
    # Similar callsigns: one in fifteen another station's one edit away, to meet it in pile-ups.
    for s in list(stations):
        if rng.random() < 1 / 15 and "/" not in s.call:
            x = calls.similar(s.call)
            if x:
                t = Station(x, s.home, "UR%02d" % rng.randint(1, 27) if s.home else "")
                t.neighbours.append(s)
                s.neighbours.append(t)
                stations.append(t)
    # Portable stations: their log and most partners give the /P.
    for s in stations:
        if rng.random() < 0.015 and not s.neighbours:
            s.call += "/P"
    for s in stations:
        s.activity = lognormal_activity(rng, mean)
        share = 0.45 if s.activity < 10 else 0.75 if s.activity < 100 else 0.95
        s.sends_log = rng.random() < share
    return stations


def band_for(rng, minute):
    hour = (12 + minute // 60) % 24
    night = hour >= 18 or hour < 6
    return rng.choices(range(len(BANDS)), weights=NIGHT if night else DAY)[0]


def make_qsos(rng, stations, shape):
    qsos, slots = [], set()

    def add(a, b, minute, band, mode, kind=""):
        key = (min(a, b), max(a, b), band, mode)
        if a == b or key in slots:
            return None
        slots.add(key)
        q = Qso(a, b, minute, band, mode, kind)
        qsos.append(q)
        return q

    if shape == "pileup":
        minute = 30
        for b in range(1, len(stations)):
            minute += rng.choice([0, 0, 1])
            add(0, b, minute, 3, "CW")
        return qsos
    weights = [s.activity for s in stations]
    total = int(sum(weights) / 2)
    cum = []
    acc = 0.0
    for w in weights:
        acc += w
        cum.append(acc)
    idx = range(len(stations))
    for _ in range(total):
        a, b = rng.choices(idx, cum_weights=cum, k=2)
        minute = rng.randrange(PERIOD)
        band, mode = band_for(rng, minute), rng.choice(["CW", "CW", "PH"])
        if add(a, b, minute, band, mode) is None:
            continue
        # A pile-up: the caller's similar callsign works the same run station minutes later.
        for nb in stations[b].neighbours:
            if rng.random() < 0.3:
                add(a, stations.index(nb), min(PERIOD - 1, minute + rng.randint(1, 3)), band, mode)
    return qsos


# ---------------------------------------------------------------- errors

def inject(rng, stations, qsos, calls_of, errors):
    """Each QSO gets at most one error of its own; repeats and out-of-period QSOs are added."""
    extra = []
    slots = {(min(q.st), max(q.st), q.band, q.mode) for q in qsos}
    for q in qsos:
        for s in (0, 1):
            q.side[s].call = stations[q.st[1 - s]].call
            q.side[s].band = q.band
            q.side[s].jitter = 1 if rng.random() < 0.1 else 0
        other = stations[q.st[1]]
        # A portable station logged without its /P: accepted.
        for s in (0, 1):
            p = stations[q.st[1 - s]]
            if p.call.endswith("/P") and rng.random() < 0.3:
                q.side[s].call = base_call(p.call)
        r = rng.random() / errors
        s = rng.randrange(2)
        kind = ""
        if r < 0.02:
            kind = "nil"
            q.side[s].logged = False
        elif r < 0.04:
            kind = "bust"
            partner = stations[q.st[1 - s]]
            x = None
            if partner.neighbours and rng.random() < 0.5:
                x = rng.choice(partner.neighbours).call  # into the similar call of the pile-up
            else:
                x = bust(rng, q.side[s].call, rng.choices(["sub", "drop", "add", "swap", "two"],
                                                          weights=[40, 12, 12, 24, 12])[0])
            if x and x not in (stations[q.st[s]].call, base_call(stations[q.st[s]].call)):
                q.side[s].call = x
            else:
                kind = ""
        elif r < 0.043:
            kind = "double_bust"
            for t in (0, 1):
                x = bust(rng, q.side[t].call, rng.choice(["sub", "swap", "drop"]))
                if x:
                    q.side[t].call = x
        elif r < 0.046:
            kind = "bust_and_exch"
            x = bust(rng, q.side[s].call, rng.choice(["sub", "swap"]))
            if x:
                q.side[s].call = x
            q.side[rng.randrange(2)].copied = "WRONG"
        elif r < 0.061:
            kind = "busted_exch"
            q.side[s].copied = "WRONG"
        elif r < 0.064:
            kind = "wrong_band"
            q.side[s].band = rng.choice([b for b in range(len(BANDS)) if b != q.band])
        elif r < 0.066:
            free = [b for b in range(len(BANDS)) if (min(q.st), max(q.st), b, q.mode) not in slots]
            if free:
                kind = "wrong_band_both"
                b = rng.choice(free)
                slots.add((min(q.st), max(q.st), b, q.mode))
                q.side[0].band = q.side[1].band = b
        elif r < 0.072:
            # Worked again on the same band and mode; the partner logs the repeat too, or not.
            kind = "dupe"
            later = q.minute + rng.randint(5, 400)
            if later < PERIOD:
                d = Qso(q.st[0], q.st[1], later, q.band, q.mode, "dupe")
                for t in (0, 1):
                    d.side[t].call = q.side[t].call
                    d.side[t].band = q.band
                d.side[1 - s].logged = rng.random() < 0.7
                if d.side[1 - s].logged and rng.random() < 0.25:
                    x = bust(rng, d.side[s].call, "sub")
                    if x:
                        d.side[s].call = x
                        d.kind = "busted_call_on_dupe"
                extra.append(d)
        q.kind = kind
    # QSOs just outside the period, by their real time.
    n = len(stations)
    for _ in range(int(len(qsos) * 0.003 * errors) + 1):
        a, b = rng.randrange(n), rng.randrange(n)
        if a == b:
            continue
        minute = rng.choice([rng.randint(-40, -1), rng.randint(PERIOD, PERIOD + 40)])
        band = rng.randrange(len(BANDS))
        if (min(a, b), max(a, b), band, "CW") in slots:
            continue
        q = Qso(a, b, minute, band, "CW", "out_of_period")
        for t in (0, 1):
            q.side[t].call = stations[q.st[1 - t]].call
            q.side[t].band = band
        extra.append(q)
    qsos.extend(extra)


def whole_logs(rng, stations, qsos, errors):
    count = [0] * len(stations)
    for q in qsos:
        for s in (0, 1):
            count[q.st[s]] += q.side[s].logged
    for i, st in enumerate(stations):
        if not st.sends_log or count[i] < 15:
            continue
        r = rng.random() / errors
        if r < 0.04:
            st.offset = rng.choice([-1, 1]) * rng.randint(6, 30)
        elif r < 0.055:
            st.offset = rng.choice([-60, 60])
        if st.home and rng.random() < 0.04 * errors:
            st.logged_oblast = "UR%02d" % ((int(st.oblast[2:]) + rng.randint(1, 25)) % 27 + 1)


def wrong_copy(rng, text):
    if text.startswith("UR"):
        while True:
            x = "UR%02d" % rng.randint(1, 27)
            if x != text:
                return x
    digits = list(text)
    k = rng.randrange(len(digits))
    if rng.random() < 0.3 and k + 1 < len(digits) and digits[k] != digits[k + 1]:
        digits[k], digits[k + 1] = digits[k + 1], digits[k]
    else:
        digits[k] = rng.choice([d for d in "0123456789" if d != digits[k]])
    return "".join(digits)


# ---------------------------------------------------------------- logs and truth

class Line:
    def __init__(self, q, s):
        self.q, self.s = q, s
        self.side = q.side[s]
        self.minute = q.minute + q.side[s].jitter  # the real minute logged
        self.number = 0
        self.status = ""
        self.correct_call = self.correct_exch = ""
        self.partner = None


def build_logs(rng, stations, qsos):
    """Per station its lines in the order logged; the exchanges sent and copied."""
    lines = [[] for _ in stations]
    for q in qsos:
        for s in (0, 1):
            lines[q.st[s]].append((q.minute + q.side[s].jitter, q.minute, id(q), q, s))
    logs = []
    for i, st in enumerate(stations):
        lines[i].sort(key=lambda t: (t[0], t[1], t[2]))
        serial, mine = 0, []
        for _, _, _, q, s in lines[i]:
            # The number sent is the logging program's next one; a QSO not logged sends it again.
            q.sent[s] = st.oblast if st.home else "%03d" % (serial + 1)
            if q.side[s].logged:
                serial += 1
                mine.append(Line(q, s))
        logs.append(mine)
    for q in qsos:
        for s in (0, 1):
            if q.side[s].copied == "WRONG":
                q.side[s].copied = wrong_copy(rng, q.sent[1 - s])
            elif q.side[s].copied is None:
                q.side[s].copied = q.sent[1 - s]
    return logs


def stamp(minute):
    t = START + datetime.timedelta(minutes=minute)
    return t.strftime("%Y-%m-%d"), t.strftime("%H%M")


def write_logs(stations, logs, folder):
    os.makedirs(folder, exist_ok=True)
    for i, st in enumerate(stations):
        if not st.sends_log:
            continue
        head = ["START-OF-LOG: 3.0", "CONTEST: VONDREL-DX", "CALLSIGN: " + st.call,
                "CATEGORY-OPERATOR: SINGLE-OP", "CATEGORY-BAND: ALL", "CATEGORY-MODE: MIXED",
                "CREATED-BY: independent_contest.py"]
        out = list(head)
        for ln in logs[i]:
            q, s = ln.q, ln.s
            band = BANDS[ln.side.band]
            khz = band[1] if q.mode == "CW" else band[2]
            date, hhmm = stamp(ln.minute + st.offset)
            rst = "599" if q.mode == "CW" else "59"
            sent = st.logged_oblast or q.sent[s]
            out.append("QSO: %5d %s %s %s %-13s %s %-6s %-13s %s %s" % (
                khz, q.mode, date, hhmm, st.call, rst, sent, ln.side.call, rst, ln.side.copied))
            ln.number = len(out)
        out.append("END-OF-LOG:")
        name = st.call.replace("/", "_") + ".log"
        with open(os.path.join(folder, name), "w", encoding="ascii") as f:
            f.write("\n".join(out) + "\n")


def judge(stations, logs, cty):
    """Every logged line's verdict, as the logs show it."""
    log_of = {}  # callsign text -> station index of the log it names
    for i, st in enumerate(stations):
        if st.sends_log:
            log_of[st.call] = i
    for i, st in enumerate(stations):
        if st.sends_log and st.call.endswith("/P"):
            log_of.setdefault(base_call(st.call), i)
    by_event = {}
    for i, mine in enumerate(logs):
        if stations[i].sends_log:
            for ln in mine:
                by_event[(id(ln.q), ln.s)] = ln
    kept = [i for i in range(len(stations)) if stations[i].sends_log]

    def station_key(call):
        return ("log", log_of[call]) if call in log_of else ("call", call)

    # Votes for the home stations' oblasts: per log, its first line naming the station.
    votes, first_vote = {}, {}
    for i in kept:
        seen = set()
        for ln in logs[i]:
            k = station_key(ln.side.call)
            if k in seen or k == ("log", i):
                continue
            seen.add(k)
            first_vote[(i, k)] = ln.side.copied
            votes.setdefault(k, {}).setdefault(ln.side.copied, 0)
            votes[k][ln.side.copied] += 1

    def majority(k, me):
        v = dict(votes.get(k, {}))
        mine = first_vote.get((me, k))
        if mine is not None:
            v[mine] -= 1
        total = sum(v.values())
        for code, n in v.items():
            if n >= 3 and 3 * n >= 2 * total:
                return code
        return None

    def fixed(k):
        return cty.country(stations[k[1]].call if k[0] == "log" else k[1]) == "UR"

    for i in kept:
        me = stations[i]
        for ln in logs[i]:
            q, s = ln.q, ln.s
            partner = stations[q.st[1 - s]]
            true_names = {partner.call, base_call(partner.call)}
            ln.busted = ln.side.call not in true_names
            other = by_event.get((id(q), 1 - s)) if partner.sends_log else None
            ln.other = other if other is not None and other.side.band == ln.side.band else None
            ln.outside = not (0 <= ln.minute < PERIOD)
    # A busted callsign with a wrong exchange is taken for a bust only where the callsign is no
    # known station (a log's, or one that another log worked too): otherwise the logs tell of a
    # QSO with the station named, and the partner's line is not in this log.
    logged_by = {}
    for i in kept:
        for ln in logs[i]:
            logged_by.setdefault(ln.side.call, set()).add(i)
    for i in kept:
        for ln in logs[i]:
            known = ln.side.call in log_of or len(logged_by[ln.side.call]) > 1
            if ln.busted and ln.other and ln.q.kind == "bust_and_exch" and known:
                ln.other.other = None
                ln.other = None
    for i in kept:
        # Dupes: per station named, band and mode, the confirmed line, else the first.
        groups = {}
        for ln in logs[i]:
            if ln.outside or (ln.busted and ln.other):
                continue
            groups.setdefault((station_key(ln.side.call), ln.side.band, ln.q.mode), []).append(ln)
        for group in groups.values():
            confirmed = [ln for ln in group if ln.other and not ln.busted]
            qso = confirmed[0] if confirmed else group[0]
            for ln in group:
                if ln is not qso:
                    ln.status = "dupe"
    workers = {}
    for i in kept:
        for ln in logs[i]:
            if ln.status != "dupe":
                workers.setdefault(ln.side.call, set()).add(i)
    for i in kept:
        for ln in logs[i]:
            q, s = ln.q, ln.s
            partner = stations[q.st[1 - s]]
            if ln.outside:
                ln.status = "out_of_period"
            elif ln.status == "dupe":
                pass
            elif ln.busted and ln.other:
                ln.status, ln.correct_call, ln.partner = "busted_call", partner.call, ln.other.number
            elif ln.other:
                k = ("log", q.st[1 - s])
                sent = (majority(k, i) if partner.home else None) or partner.logged_oblast or q.sent[1 - s]
                ln.partner = ln.other.number
                if ln.side.copied != sent:
                    ln.status, ln.correct_exch = "busted_exch", sent
                else:
                    ln.status = "ok"
            elif ln.side.call in log_of:
                ln.status = "nil"
            else:
                k = ("call", ln.side.call)
                m = majority(k, i) if fixed(k) else None
                if m is not None and m != ln.side.copied:
                    ln.status, ln.correct_exch = "busted_exch", m
                else:
                    ln.status = "unique" if len(workers.get(ln.side.call, ())) <= 1 else "unverified"


def write_truth(stations, logs, out):
    rows = ["log,line,status,call,band,mode,correct_call,correct_exch,partner_line,injected"]
    for i, st in enumerate(stations):
        if not st.sends_log:
            continue
        for ln in logs[i]:
            injected = ln.q.kind
            mode = "CW" if ln.q.mode == "CW" else "SSB"
            rows.append(",".join([st.call, str(ln.number), ln.status, ln.side.call, BANDS[ln.side.band][0], mode,
                                  ln.correct_call, ln.correct_exch, str(ln.partner or ""), injected]))
    with open(os.path.join(out, "truth.csv"), "w") as f:
        f.write("\n".join(rows) + "\n")
    with open(os.path.join(out, "logs.csv"), "w") as f:
        f.write("call,sent,clock_offset,logged_oblast,qsos\n")
        for i, st in enumerate(stations):
            f.write("%s,%d,%d,%s,%d\n" % (st.call, st.sends_log, st.offset, st.logged_oblast, len(logs[i])))


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--out", required=True)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--stations", type=int, default=300)
    p.add_argument("--mean-qsos", type=float, default=60)
    p.add_argument("--errors", type=float, default=1.0)
    p.add_argument("--cty", default="/usr/share/hamradio-files/cty.dat")
    p.add_argument("--shape", choices=["contest", "pileup"], default="contest")
    a = p.parse_args()
    rng = random.Random(a.seed)
    cty = Cty(a.cty)
    stations = make_stations(rng, cty, a.stations, a.mean_qsos, a.shape)
    qsos = make_qsos(rng, stations, a.shape)
    inject(rng, stations, qsos, None, a.errors)
    whole_logs(rng, stations, qsos, a.errors)
    logs = build_logs(rng, stations, qsos)
    write_logs(stations, logs, os.path.join(a.out, "logs"))
    judge(stations, logs, cty)
    write_truth(stations, logs, a.out)
    end = START + datetime.timedelta(minutes=PERIOD)
    with open(os.path.join(a.out, "contest.txt"), "w") as f:
        f.write("period=%s %s\nseed=%d\nstations=%d\n" % (START.strftime("%Y-%m-%dT%H:%M"),
                                                          end.strftime("%Y-%m-%dT%H:%M"), a.seed, a.stations))
    lines = sum(len(logs[i]) for i in range(len(stations)) if stations[i].sends_log)
    print("%d stations, %d logs, %d QSO lines in %s" % (len(stations), sum(s.sends_log for s in stations), lines,
                                                       a.out))


if __name__ == "__main__":
    sys.exit(main())
