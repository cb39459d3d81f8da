#!/usr/bin/env python3
"""Writes the list of functions that a start up to the zoo screen runs.

The linker places these first and together (tools/codeorder/startup.txt), so
the code a session runs lies in few pages instead of being spread over the whole
program, every page of which the kernel would otherwise map in.

Needs valgrind. Run from the repository after `make build`:
    python3 tools/codeorder/make_list.py build/default/bench/benchmarks
It runs the memory benchmark's zoo side (the real zoo screen, 300 items, 60
frames) under callgrind and lists the program's functions that ran, in their
present order. Functions missing from the list are only placed after it.
"""
import os
import re
import subprocess
import sys
import tempfile


def main():
    exe = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/default/bench/benchmarks")
    out_path = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "startup.txt")
    with tempfile.TemporaryDirectory() as tmp:
        profile = os.path.join(tmp, "callgrind.out")
        env = dict(os.environ, WILDNEST_BENCH_ROLE="300", WILDNEST_BENCH_FILE=os.path.join(tmp, "list.bin"))
        subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + profile, exe],
                       env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        lines = open(profile).read().splitlines()
    # Callgrind names each object and function once, then refers to it by number.
    names, objects = {}, {}
    for line in lines:
        m = re.match(r"^c?fn=\((\d+)\) (.*)$", line)
        if m:
            names[m[1]] = m[2]
        m = re.match(r"^c?ob=\((\d+)\) (.*)$", line)
        if m:
            objects[m[1]] = m[2]
    ran, current = set(), None
    for line in lines:
        m = re.match(r"^ob=\((\d+)\)", line)
        if m:
            current = objects.get(m[1])
            continue
        m = re.match(r"^fn=\((\d+)\)", line)
        if m and current and os.path.realpath(current) == os.path.realpath(exe):
            ran.add(names.get(m[1]))
    symbols = subprocess.run(["nm", "--defined-only", exe], capture_output=True, text=True, check=True).stdout
    listed, seen = [], set()
    for line in symbols.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] in "tTwW" and parts[2] in ran and parts[2] not in seen:
            seen.add(parts[2])
            listed.append((int(parts[0], 16), parts[2]))
    with open(out_path, "w") as f:
        f.writelines(name + "\n" for _, name in sorted(listed))
    print(f"{len(listed)} functions written to {out_path}")


if __name__ == "__main__":
    main()
