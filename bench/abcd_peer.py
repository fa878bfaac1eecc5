#!/usr/bin/python3
"""The peer of check_bench: a vectorised numpy ABCD cascade of a ladder.

  abcd_peer.py LADDER POINTS RUNS

LADDER holds "rs rl f1 f2" on its first line, then one arm a line from
port 1 to port 2: "series|shunt KIND L C RL RC", KIND one of C, L, SLC
(L and C in series) and PLC (in parallel); RL and RC are the series
resistances that give each its Q, 0 for none.  Prints the median time
in ms of computing |S21| dB, its phase and |S11| dB at POINTS logarithmic
frequencies, and the |S21| dB at the middle point as a checksum.
"""
import sys
import time

import numpy as np


def element_z_y(w, kind, l, c, rl, rc):
    """The impedance and the admittance of one element."""
    zl = rl + 1j * w * l
    zc = rc + 1 / (1j * w * c) if c else None
    if kind == "L":
        z = zl
    elif kind == "C":
        z = zc
    elif kind == "SLC":
        z = zl + zc
    else:
        y = 1 / zl + (1 / zc if zc is not None else 0)
        return 1 / y, y
    return z, 1 / z


def response(arms, rs, rload, w):
    a = np.ones_like(w, dtype=complex)
    b = np.zeros_like(a)
    c = np.zeros_like(a)
    d = np.ones_like(a)
    for place, kind, l, cap, rl, rc in arms:
        z, y = element_z_y(w, kind, l, cap, rl, rc)
        if place == "series":
            b = a * z + b
            d = c * z + d
        else:
            a = a + b * y
            c = c + d * y
    den = a * rload + b + c * rs * rload + d * rs
    s21 = 2 * np.sqrt(rs * rload) / den
    s11 = (a * rload + b - c * rs * rload - d * rs) / den
    return 20 * np.log10(np.abs(s21)), np.angle(s21, deg=True), 20 * np.log10(np.abs(s11))


def main():
    path, points, runs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    with open(path) as f:
        rs, rload, f1, f2 = (float(x) for x in f.readline().split())
        arms = []
        for line in f:
            place, kind, *v = line.split()
            arms.append((place, kind, *(float(x) for x in v)))
    # A long chain overflows the plain cascade deep in its stop band: the
    # timing stands, the warnings would only bury the figure.
    np.seterr(all="ignore")
    w = 2 * np.pi * np.geomspace(f1, f2, points)
    times = []
    out = None
    for _ in range(runs):
        t0 = time.perf_counter()
        out = response(arms, rs, rload, w)
        times.append((time.perf_counter() - t0) * 1000)
    times.sort()
    print("%.4f %.4f" % (times[len(times) // 2], out[0][points // 2]))


if __name__ == "__main__":
    main()
