#!/usr/bin/env python3
"""Microseconds per headless hunting frame as the duck count grows.

Copies content/ once per duck count with the hardest level (the shipped level with the
most ducks) raised to that many ducks, runs the game headless on it through --content,
and prints one table row per count. The time per frame is the difference in CPU time
between a long and a short run, so loading the scene and spawning the ducks do not count.

    tools/duck_scaling.py [--fenlow build/release/fenlow] [--counts 12,50,100] [--cpu 3]

With --before an older build is measured in the same call, each run of it next to the same
run of the newer one, so both columns see the same load on a shared machine. Each build
plays the content of its own checkout (the content/ beside its build/ folder, or
--before-content):

    tools/duck_scaling.py --before /tmp/old/build/release/fenlow --cpu 3
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def levels(scene):
    """Every (area index, level index, level object) of the hunting scene."""
    found = []

    def walk(node):
        if isinstance(node, dict):
            if isinstance(node.get("arrayOfLevels"), list) and node["arrayOfLevels"]:
                found.append(node["arrayOfLevels"])
                return
            for value in node.values():
                walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)

    walk(scene)
    return [(a, l, level) for a, area in enumerate(found) for l, level in enumerate(area)]


def patched_content(folder, source, ducks):
    """A copy of the content folder whose hardest level has the given number of ducks; (area, level)."""
    target = os.path.join(folder, "content_%d" % ducks)
    shutil.copytree(source, target)
    path = os.path.join(target, "scenes", "fenlow.json")
    with open(path) as f:
        scene = json.load(f)
    area, level, data = max(levels(scene), key=lambda t: (t[2]["numberOfDucks"], t[0], t[1]))
    data["numberOfDucks"] = ducks
    with open(path, "w") as f:
        json.dump(scene, f)
    return target, area, level


def run(fenlow, content, area, level, frames, cpu):
    cmd = [fenlow, "--headless", "--content", content, "--scene", "fenlow", "--area", str(area),
           "--level", str(level), "--gun", "0", "--seed", "1", "--frames", str(frames)]
    if cpu is not None:
        cmd = ["taskset", "-c", str(cpu)] + cmd
    # The child's CPU time (user + system), not the wall clock: on a shared machine the
    # wall clock also counts the time the run waited for a core.
    child = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        raise subprocess.CalledProcessError(status, cmd)
    return usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--fenlow", default=os.path.join(ROOT, "build", "release", "fenlow"))
    parser.add_argument("--counts", default="12,50,100,200,400,1000")
    parser.add_argument("--short", type=int, default=60, help="frames of the short run")
    parser.add_argument("--long", type=int, default=1260, help="frames of the long run: the first twenty seconds of the hunt")
    parser.add_argument("--repeat", type=int, default=3, help="runs of each length; the fastest counts")
    parser.add_argument("--cpu", type=int, default=None, help="pin the runs to this core (taskset)")
    parser.add_argument("--content", default=os.path.join(ROOT, "content"), help="the content folder to patch")
    parser.add_argument("--before", default=None, help="an older build of fenlow, measured next to --fenlow")
    parser.add_argument("--before-content", default=None,
                        help="its content folder (default: the content/ beside its build/ folder)")
    args = parser.parse_args()
    counts = [int(c) for c in args.counts.split(",")]
    builds = [(args.fenlow, args.content)]
    if args.before:
        checkout = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(args.before))))
        builds.insert(0, (args.before, args.before_content or os.path.join(checkout, "content")))
    with tempfile.TemporaryDirectory(prefix="fenlow_ducks_") as folder:
        if args.before:
            print("| ducks | before (µs) | after (µs) | after / before |")
            print("|---:|---:|---:|---:|")
        else:
            print("| ducks | µs per frame |")
            print("|---:|---:|")
        for ducks in counts:
            cases = []
            for i, (fenlow, source) in enumerate(builds):
                content, area, level = patched_content(os.path.join(folder, str(i)), source, ducks)
                cases.append((fenlow, content, area, level))
            short = [float("inf")] * len(cases)
            long = [float("inf")] * len(cases)
            # In turn, so a burst of load on the machine falls on both builds alike.
            for _ in range(args.repeat):
                for i, (fenlow, content, area, level) in enumerate(cases):
                    short[i] = min(short[i], run(fenlow, content, area, level, args.short, args.cpu))
                    long[i] = min(long[i], run(fenlow, content, area, level, args.long, args.cpu))
            per_frame = [(l - s) / (args.long - args.short) * 1e6 for s, l in zip(short, long)]
            if args.before:
                print("| %d | %.0f | %.0f | %.2f |" % (ducks, per_frame[0], per_frame[1], per_frame[1] / per_frame[0]),
                      flush=True)
            else:
                print("| %d | %.0f |" % (ducks, per_frame[0]), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
