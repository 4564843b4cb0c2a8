#!/usr/bin/env python3
"""Reads an exported CSV with the csv module and checks it against the log's values.

Usage: check_log_export.py EXPORT.csv EXPECTED.json

The export has the header rows "PID" and "Units", then one row per frame. EXPECTED.json holds
what the log says of every frame (index, times, and per PID its time stamp and its English and
metric values or texts) and the units of each PID. Numbers are compared within half a unit of
the last decimal the cell shows. Exit 0 when every cell matches.
"""
import csv
import json
import math
import sys


def close(cell, value):
    if value is None:
        return cell == "### NAN or INF ###"
    decimals = len(cell.split(".")[1]) if "." in cell else 0
    return abs(float(cell) - value) <= 0.5 * 10 ** -decimals + 1e-9 * max(1.0, abs(value))


def main():
    with open(sys.argv[1], newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    with open(sys.argv[2], encoding="utf-8") as f:
        expected = json.load(f)
    # Every cell is followed by a comma: each row ends in one empty field.
    for i, row in enumerate(rows):
        if not row or row[-1] != "":
            sys.exit("row %d does not end in a comma" % i)
        rows[i] = row[:-1]
    pids, units, frames = rows[0], rows[1], rows[2:]
    if len(frames) != len(expected["frames"]):
        sys.exit("%d frame rows, the log has %d" % (len(frames), len(expected["frames"])))
    checked = 0
    for row, frame in zip(frames, expected["frames"]):
        for col, cell in enumerate(row):
            pid, unit = pids[col], units[col]
            if pid == "Frame Number":
                ok = int(cell) == frame["index"]
            elif pid == "Frame Time (ms)":
                ok = int(cell) == frame["time"]
            elif pid == "Frame Time (delta)":
                ok = int(cell) == frame["delta"]
            elif pid == "Frame Time (h:m:s.ms)":
                ok = cell == frame["clock"]
            else:
                value = frame["values"].get(pid)
                info = expected["units"][pid]
                if value is None:
                    ok = cell == ""
                elif unit == "(timestamp)":
                    ok = int(cell) == value["stamp"]
                else:
                    english = unit == info["english"]
                    if value["text"]:
                        ok = cell == (value["english_text"] if english else value["metric_text"])
                    else:
                        ok = close(cell, value["english"] if english else value["metric"])
            if not ok:
                sys.exit("frame %d, column %s.%s: %r" % (frame["index"], pid, unit, cell))
            checked += 1
    print("%d cells of %d frames match the log" % (checked, len(frames)))


if __name__ == "__main__":
    main()
