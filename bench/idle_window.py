#!/usr/bin/env python3
"""How much of one core the game takes in a real window that nobody touches.

Seeds a saved zoo with the benchmark program, starts the game on it in a window
under Xvfb, lets it settle, and reads the game's CPU time (all its threads)
from /proc over a stretch of seconds.

    python3 bench/idle_window.py [build folder] [seconds]
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build/default"
SECONDS = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
SETTLE = 4.0

# (items in the zoo, window size, the SDL render driver asked for or None for SDL's own choice)
RUNS = [
    (10, "1280x800", None),
    (10, "1280x800", "software"),
    (300, "960x640", "software"),
]


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks  # utime + stime


def seeded(items, folder):
    env = dict(os.environ, WILDNEST_BENCH_ROLE=f"seed{items}", WILDNEST_BENCH_FILE=folder)
    subprocess.run([os.path.join(BUILD, "bench", "benchmarks")], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return folder


def main():
    if not shutil.which("Xvfb"):
        sys.exit("Xvfb is not installed (Debian package xvfb)")
    display = ":97"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    try:
        for items, size, driver in RUNS:
            with tempfile.TemporaryDirectory() as tmp:
                data = seeded(items, os.path.join(tmp, "zoo"))
                env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
                if driver:
                    env["SDL_RENDER_DRIVER"] = driver
                game = subprocess.Popen([os.path.join(BUILD, "wildnest"), "--data-dir", data,
                                         "--window-size", size], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(SETTLE)
                if game.poll() is not None:
                    sys.exit(f"the game ended early (status {game.returncode})")
                start = cpu_seconds(game.pid)
                time.sleep(SECONDS)
                used = cpu_seconds(game.pid) - start
                game.send_signal(signal.SIGTERM)
                game.wait(timeout=10)
                print(f"{items} items, {size} window, renderer {driver or 'SDL default'}: "
                      f"{100 * used / SECONDS:.1f}% of one core")
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
