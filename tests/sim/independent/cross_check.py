#!/usr/bin/env python3
"""Checks a contest of independent_contest.py with `vondrel-score check`, scores the check's
qsos.csv against the truth with `vondrel-sim compare`, and fails unless every status's recall and
precision are at least 0.995, at least 0.997 of the removals the logs show are found and at most
0.01 % of the valid QSOs are removed.

    cross_check.py VONDREL_SCORE VONDREL_SIM WORK_DIR [independent_contest.py options...]
"""
import os
import re
import shutil
import subprocess
import sys

STATUS_GOAL, REMOVALS_GOAL, VALID_REMOVED_GOAL = 0.995, 0.997, 0.0001


def main():
    score, sim, work = sys.argv[1:4]
    options = sys.argv[4:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    here = os.path.dirname(os.path.abspath(__file__))
    subprocess.run([sys.executable, os.path.join(here, "independent_contest.py"), "--out", work] + options, check=True)
    with open(os.path.join(work, "contest.txt")) as f:
        start, end = re.search(r"period=(\S+) (\S+)", f.read()).groups()
    out = os.path.join(work, "checked")
    subprocess.run([score, "check", os.path.join(work, "logs"), "--out", out, "--period", start, end], check=True,
                   stdout=subprocess.DEVNULL)
    report = subprocess.run([sim, "compare", os.path.join(work, "truth.csv"), os.path.join(out, "qsos.csv")],
                            check=True, capture_output=True, text=True).stdout
    print(report, end="")
    faults = []
    for m in re.finditer(r"^(\w+) +(\d+) +(\d+) +(\d+) +([\d.]+) +([\d.]+)$", report, re.M):
        status, recall, precision = m.group(1), float(m.group(5)), float(m.group(6))
        if recall < STATUS_GOAL or precision < STATUS_GOAL:
            faults.append("%s: recall %.4f, precision %.4f" % (status, recall, precision))
    m = re.search(r"^lines (\d+) \(missing from the check (\d+), unknown to the truth (\d+)\)", report, re.M)
    if not m or int(m.group(1)) == 0 or m.group(2) != "0" or m.group(3) != "0":
        faults.append("the check's lines are not the truth's")
    m = re.search(r"^removals found ([\d.]+)", report, re.M)
    if not m or float(m.group(1)) < REMOVALS_GOAL:
        faults.append("removals found below %.3f" % REMOVALS_GOAL)
    m = re.search(r"^valid QSOs removed ([\d.]+)", report, re.M)
    if not m or float(m.group(1)) > VALID_REMOVED_GOAL:
        faults.append("valid QSOs removed above %.4f" % VALID_REMOVED_GOAL)
    for f in faults:
        print("FAILED: " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
