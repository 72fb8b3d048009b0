#!/usr/bin/env python3
"""The four simulation windows measured as whole processes, as a learner runs them.

Starts the real `corvane --sim=<id>` under a real X server (Xvfb), drives its block from
outside like a learner's program (the block is /dev/shm/<name>), and reports for each window:
  start_ms    exec until the clock runs: a value written into a sensor slot after the model's
              reset is rewritten by a step (the first frame is painted before the clock starts)
              (the window shows its first frame in the same turn of the event loop)
  idle_cpu    share of one core over the sample, nothing moving (speed 1x)
  moving_cpu  the same with the device moving (door, cabin, curtain, car), driven from here
  fast_cpu    the same at speed 10x, set by clicking the menu bar's speed slider (xdotool)
  paused_cpu  share of one core after clicking the menu bar's run button; checked to have
              stopped the steps
  peak_mib    the process's peak resident memory (VmHWM) at the end

With --inspector the slot inspector is opened in every window with F2 (sent with xdotool)
before the samples are taken; the window grows by the panel's width as it does for a user.
Without xdotool, and with --inspector, the 10x and paused columns are left out. Usage:
  sim_windows.py <corvane executable> [--seconds 5] [--only garage,room] [--inspector]
"""

import argparse
import mmap
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

TICKS = os.sysconf("SC_CLK_TCK")

# Per window: its block, a sensor slot every step rewrites and the value its reset publishes
# there (None: any value but the marker), and how to keep the device moving: a list of
# (slot, value) writes, the next one taken every `period` seconds.
WINDOWS = {
    "garage": dict(block="torvelgaraj", sensor=18, moves=[(12, 1), (12, 2)], period=2.0),
    "elevator": dict(block="torvelasansor", sensor=20, moves=[(27, 2), (27, 1)], period=1.5),
    "room": dict(block="torveloda", sensor=2, moves=[(4, 1), (4, 2)], period=2.0),
    "self_driving": dict(block="torvelyol", sensor=0, moves=[(181, 1), (181, -1)], period=1.0),
}
MARKER = -123456789

# Where the menu bar's run button and the right end of its speed slider's groove are, from the
# window's top-left and top-right corners. Narrow windows (the elevator, the car) show the
# menu bar's buttons as icons only.
WIDE_BAR = dict(run=(300, 16), fastest_from_right=46)
NARROW_BAR = dict(run=(160, 16), fastest_from_right=46)
BARS = {"garage": WIDE_BAR, "room": WIDE_BAR, "elevator": NARROW_BAR, "self_driving": NARROW_BAR}


class Block:
    def __init__(self, name):
        self.path = "/dev/shm/" + name
        self.map = None

    def open(self):
        if self.map is None and os.path.exists(self.path) and os.path.getsize(self.path) >= 1024:
            with open(self.path, "r+b") as f:
                self.map = mmap.mmap(f.fileno(), 1024)
        return self.map is not None

    def read(self, slot):
        return struct.unpack_from("<i", self.map, slot * 4)[0]

    def write(self, slot, value):
        struct.pack_into("<i", self.map, slot * 4, value)


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def peak_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def cpu_share(pid, seconds, drive=None):
    start_ticks, start = cpu_ticks(pid), time.monotonic()
    while time.monotonic() - start < seconds:
        if drive:
            drive()
        time.sleep(0.02)
    return (cpu_ticks(pid) - start_ticks) / TICKS / (time.monotonic() - start) * 100.0


# Nothing ever writes this slot but the start-up's clearing of the block.
UNUSED_SLOT = 250


def mark_stale_block(block):
    """A block left by an earlier run keeps its values: mark it, so its clearing shows."""
    if block.open():
        block.write(UNUSED_SLOT, MARKER)


def wait_for_clock(block, sensor, started, limit=20.0):
    """Milliseconds from exec until a step rewrites the sensor after a marker was put there."""
    def check_time(what):
        if time.monotonic() - started > limit:
            raise RuntimeError(what)

    while not block.open():
        check_time("the block never appeared")
        time.sleep(0.001)
    # The start-up clears the block, then the model's reset publishes the sensors (each of the
    # chosen ones is never 0 after a reset); only then can a marker be overwritten by a step.
    while block.read(UNUSED_SLOT) != 0 or block.read(sensor) == 0:
        check_time("the model was never reset")
        time.sleep(0.0005)
    block.write(sensor, MARKER)
    while block.read(sensor) == MARKER:
        check_time("the clock never ran")
        time.sleep(0.0005)
    return (time.monotonic() - started) * 1000.0


def open_inspector(pid, env, name):
    """F2 in the window, as the user presses it: the window grows by the panel, and the
    choice lands in the settings file, which tells that the key reached the window."""
    found = subprocess.run(["xdotool", "search", "--sync", "--pid", str(pid)], capture_output=True, text=True,
                           env=env, timeout=20)
    window = found.stdout.split()[-1]
    subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "F2"], env=env, check=True, timeout=20)
    settings = os.path.join(env["XDG_CONFIG_HOME"], "Corvane", "Corvane.conf")
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        if os.path.exists(settings) and f"inspector.{name}=true" in open(settings).read():
            return
        time.sleep(0.05)
    raise RuntimeError("the inspector did not open")


class WindowClicks:
    """Clicks into the process's window through the X server, as a user would."""

    def __init__(self, pid, env):
        self.env = env
        self.window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                                     capture_output=True, text=True).stdout.split()[0]
        geometry = subprocess.run(["xdotool", "getwindowgeometry", self.window], env=env, capture_output=True,
                                  text=True).stdout
        self.width = int(geometry.split("Geometry:")[1].split("x")[0])

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1"],
                       env=self.env, check=True)

    def fastest_speed(self, bar):
        # Each click on the groove moves the slider one step towards it (10x is seven steps
        # from 1x); apart enough not to count as double clicks.
        for _ in range(10):
            self.click(self.width - bar["fastest_from_right"], 16)
            time.sleep(0.6)


def steps_stopped(block, sensor):
    """Whether no step rewrites the sensor for half a second."""
    block.write(sensor, MARKER)
    time.sleep(0.5)
    return block.read(sensor) == MARKER


def other_users(path):
    """Processes that have the block mapped: another window (a test, another checkout's
    benchmark) would step the same slots and spoil every figure."""
    users = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        if int(pid) == os.getpid():
            continue
        try:
            with open(f"/proc/{pid}/maps") as f:
                if path in f.read():
                    users.append(int(pid))
        except OSError:
            pass
    return users


def wait_until_unused(block, limit=120.0):
    started = time.monotonic()
    while other_users(block.path):
        if time.monotonic() - started > limit:
            raise RuntimeError(f"{block.path} stays in use by {other_users(block.path)}")
        time.sleep(1.0)


def measure(executable, name, spec, seconds, env, inspector=False):
    block = Block(spec["block"])
    wait_until_unused(block)
    mark_stale_block(block)
    started = time.monotonic()
    process = subprocess.Popen([executable, f"--sim={name}", "--lang=tr"], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        start_ms = wait_for_clock(block, spec["sensor"], started)
        if inspector:
            open_inspector(process.pid, env, name)
        time.sleep(1.0)
        idle = cpu_share(process.pid, seconds)
        moves, state = spec["moves"], {"next": 0, "at": 0.0}

        def drive():
            now = time.monotonic()
            if now >= state["at"]:
                slot, value = moves[state["next"] % len(moves)]
                block.write(slot, value)
                state["next"] += 1
                state["at"] = now + spec["period"]

        moving = cpu_share(process.pid, seconds, drive)
        fast = paused = float("nan")
        # The clicks hit the menu bar where it lies in a window without the inspector.
        if shutil.which("xdotool") and not inspector:
            clicks = WindowClicks(process.pid, env)
            clicks.fastest_speed(BARS[name])
            fast = cpu_share(process.pid, seconds, drive)
            # A click that lands while the window is still busy with the speed change can be
            # lost; only a pause that shows in the block counts.
            for _ in range(3):
                clicks.click(*BARS[name]["run"])
                time.sleep(1.0)
                if steps_stopped(block, spec["sensor"]):
                    break
            else:
                raise RuntimeError("the run button did not pause the simulation")
            paused = cpu_share(process.pid, seconds)
        peak = peak_mib(process.pid)
        for slot, _ in moves:
            block.write(slot, 0)
        return dict(start_ms=start_ms, idle_cpu=idle, moving_cpu=moving, fast_cpu=fast, paused_cpu=paused,
                    peak_mib=peak)
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("executable")
    parser.add_argument("--seconds", type=float, default=5.0)
    parser.add_argument("--only", default=",".join(WINDOWS))
    parser.add_argument("--inspector", action="store_true", help="open the slot inspector in each window (F2) before measuring")
    args = parser.parse_args()
    if not shutil.which("Xvfb"):
        sys.exit("needs Xvfb")
    if args.inspector and not shutil.which("xdotool"):
        sys.exit("--inspector needs xdotool")

    with tempfile.TemporaryDirectory() as home:
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        display = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        number = display.stdout.readline().decode().strip()
        env = dict(os.environ, DISPLAY=":" + number, QT_QPA_PLATFORM="xcb", HOME=home, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_CACHE_HOME=os.path.join(home, "cache"))
        try:
            print(f"{'window':<14}{'start_ms':>10}{'idle_cpu_%':>12}{'moving_cpu_%':>14}{'10x_cpu_%':>11}"
                  f"{'paused_cpu_%':>14}{'peak_MiB':>10}")
            for name in args.only.split(","):
                r = measure(os.path.abspath(args.executable), name, WINDOWS[name], args.seconds, env, args.inspector)
                print(f"{name:<14}{r['start_ms']:>10.0f}{r['idle_cpu']:>12.1f}{r['moving_cpu']:>14.1f}"
                      f"{r['fast_cpu']:>11.1f}{r['paused_cpu']:>14.1f}{r['peak_mib']:>10.1f}", flush=True)
        finally:
            display.terminate()
            display.wait()


if __name__ == "__main__":
    main()
