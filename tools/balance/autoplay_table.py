#!/usr/bin/env python3
"""Seeded autopilot races on every level, summed up: places, overtakes and kicks both ways.

Usage: autoplay_table.py BIKERACE [--seeds N] [--bike N] [--levels A-B]
For tuning the rivals and the kick zones; prints one row per level and the totals."""
import argparse
import concurrent.futures
import json
import subprocess
import sys
import tempfile


def race(binary, level, seed, bike):
    with tempfile.TemporaryDirectory() as data:
        out = subprocess.run([binary, "run", "--headless", "--autoplay", "--level", str(level), "--seed", str(seed),
                              "--bike", str(bike), "--data-dir", data], capture_output=True, text=True, timeout=600)
    lines = [l for l in out.stdout.splitlines() if l.startswith("{")]
    return json.loads(lines[-1]) if lines else None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--seeds", type=int, default=3)
    ap.add_argument("--bike", type=int, default=1)
    ap.add_argument("--levels", default="0-14")
    a = ap.parse_args()
    lo, hi = (int(x) for x in a.levels.split("-"))
    jobs = [(lvl, s) for lvl in range(lo, hi + 1) for s in range(1, a.seeds + 1)]
    with concurrent.futures.ThreadPoolExecutor(3) as pool:
        rows = list(pool.map(lambda j: race(a.binary, j[0], j[1], a.bike), jobs))
    rows = [r for r in rows if r]
    print("| level | places | overtakes a race | kicks given / taken |")
    print("|---|---|---|---|")
    given = taken = over = 0
    for level in range(lo, hi + 1):
        rs = [r for r in rows if r["level"] == level]
        if not rs:
            continue
        g = sum(r["kicks_given"] for r in rs)
        t = sum(r["kicks_taken"] for r in rs)
        o = sum(r["overtakes"] for r in rs)
        given, taken, over = given + g, taken + t, over + o
        places = " ".join(str(r["place"]) if r["place"] else "-" for r in rs)
        print(f"| {level} | {places} | {o / len(rs):.1f} | {g} / {t} |")
    print(f"\n{len(rows)} races, {over / max(len(rows), 1):.1f} overtakes a race, kicks given {given}, taken {taken}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
