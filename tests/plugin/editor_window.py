#!/usr/bin/env python3
"""End to end through a real window: the test host loads the built bundle, opens its editor in a
window on a private X server, plays MIDI in real time and answers commands on its standard input.
Clicks and keys are real X input (xdotool), aimed at positions the editor probe reads from the same
layout code; screenshots are checked structurally and kept as artifacts.

    editor_window.py --host H --bundle B --probe P --artifacts DIR [TEST ...]
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

DESIGN_SIZE = (752, 632)


class XServer:
    """A private Xvfb, so pointer moves cannot reach the windows of tests running beside us."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class Host:
    """The test host in window mode; `command` sends one line and returns what it printed."""

    def __init__(self, args, x, script, loop_seconds, home, before=()):
        env = dict(os.environ, DISPLAY=x.display, HOME=home)
        self.stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            [args.host, args.bundle, *before, "window", script, str(loop_seconds)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.stderr, env=env, text=True, bufsize=1)
        lines = self._read_until(lambda line: line == "ready", 60)
        self.geometry = parse_geometry(lines)

    def _read_until(self, finished, timeout):
        lines, deadline = [], time.time() + timeout
        while time.time() < deadline:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("the host ended early:\n" + "\n".join(lines) + "\n" + self.errors())
            line = line.rstrip("\n")
            lines.append(line)
            if finished(line):
                return lines
        raise RuntimeError("no answer in time:\n" + "\n".join(lines))

    def command(self, line, timeout=60):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        word = line.split()[0]
        lines = self._read_until(lambda l: l == "done|" + word or l.startswith("error|"), timeout)
        if lines[-1].startswith("error|"):
            raise RuntimeError("the host refused %r: %s" % (line, "\n".join(lines)))
        if word in ("geometry", "resize", "open-editor"):
            self.geometry = parse_geometry(lines)
        return lines

    def state(self):
        for line in self.command("state-xml"):
            if line.startswith("state|"):
                return line[len("state|"):]
        raise RuntimeError("no state in the dump")

    def audio(self):
        line = [l for l in self.command("audio") if l.startswith("audio|")][0].split("|")
        return {"blocks": int(line[2]), "peak": float(line[4]), "non-finite": int(line[6])}

    def errors(self):
        self.stderr.seek(0)
        return self.stderr.read().decode(errors="replace")

    def quit(self):
        self.command("quit")
        code = self.process.wait(timeout=30)
        if code != 0:
            raise RuntimeError("the host exited with %d:\n%s" % (code, self.errors()))
        for sign in ("Leaked objects", "JUCE Assertion failure"):
            if sign in self.errors():
                raise RuntimeError("the host reported: " + self.errors())

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def parse_geometry(lines):
    for line in reversed(lines):
        if line.startswith("geometry|") and line != "geometry|closed":
            return tuple(int(v) for v in line.split("|")[1:5])
    return None


def param_value(state, parameter_id):
    match = re.search(r'<PARAM id="%s" value="([^"]*)"' % re.escape(parameter_id), state)
    if match is None:
        raise AssertionError("no %s in the state" % parameter_id)
    return float(match.group(1))


def state_attribute(state, name):
    match = re.search(r'\b%s="([^"]*)"' % re.escape(name), state)
    return match.group(1) if match else None


def source_id(state):
    match = re.search(r'<EXTRA[^>]*\bsource="([^"]*)"', state)
    return match.group(1) if match else None


def all_params(state):
    return {m.group(1): float(m.group(2)) for m in re.finditer(r'<PARAM id="([^"]+)" value="([^"]*)"', state)}


def xdotool(x, *words):
    subprocess.run(["xdotool", *[str(w) for w in words]], check=True, env=dict(os.environ, DISPLAY=x.display))


def screenshot(x, path):
    subprocess.run(["import", "-display", x.display, "-window", "root", path], check=True)


def read_region(path, left, top, width, height):
    """The pixels of a rectangle of a PNG, as rows of (r, g, b), through ImageMagick's PPM output."""
    data = subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (width, height, left, top), "+repage",
                           "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    header = data.split(b"\n", 3)
    w, h = (int(v) for v in header[1].split())
    pixels = header[3]
    return [[tuple(pixels[(y * w + x) * 3:(y * w + x) * 3 + 3]) for x in range(w)] for y in range(h)]


class Probe:
    """Where the editor's controls sit, read from the same layout code the bundle runs."""

    def __init__(self, args, x, width, height, home):
        env = dict(os.environ, DISPLAY=x.display, HOME=home)
        out = subprocess.run([args.probe, str(width), str(height)], check=True, capture_output=True, text=True,
                             env=env).stdout
        self.components = []
        for line in out.splitlines():
            fields = line.split("|")
            if fields[0] == "editor":
                self.size = (int(fields[1]), int(fields[2]))
            elif fields[0] == "component":
                self.components.append({"name": fields[1], "id": fields[2], "parameter": fields[3], "cell": fields[4],
                                        "help": fields[5], "bounds": tuple(int(v) for v in fields[6:10])})

    def find(self, **match):
        for component in self.components:
            if all(component[key] == value for key, value in match.items()) and component["bounds"][2] > 0:
                return component["bounds"]
        raise AssertionError("no component with %s in the editor" % match)


def centre(geometry, bounds, dx=0.5, dy=0.5):
    return (geometry[0] + bounds[0] + int(bounds[2] * dx), geometry[1] + bounds[1] + int(bounds[3] * dy))


def click(x, host, bounds, dx=0.5, dy=0.5, settle=0.4):
    px, py = centre(host.geometry, bounds, dx, dy)
    xdotool(x, "mousemove", px, py)
    time.sleep(0.15)
    xdotool(x, "click", "1")
    time.sleep(settle)


# ------------------------------------------------------------------------------------------------
# The tests. Each gets a context with the X server, the arguments and a scratch HOME.

def test_stress_open_close_while_playing(ctx):
    """The editor opened and closed 50 times while the audio thread plays a chord."""
    host = ctx.host()
    host.command("cycle-editor 50", timeout=120)
    figures = host.audio()
    assert figures["blocks"] > 0, figures
    assert figures["non-finite"] == 0, figures
    assert 0.0 < figures["peak"] <= 1.0, figures
    host.quit()


def test_stress_automation_with_editor_open(ctx):
    """Every parameter automated every 10 ms for 10 s while the editor shows and the audio plays."""
    host = ctx.host()
    host.command("reset-audio")
    host.command("automate 10000 10", timeout=120)
    figures = host.audio()
    assert figures["blocks"] > 100, figures
    assert figures["non-finite"] == 0, figures
    assert figures["peak"] <= 1.0, figures
    host.quit()


class Context:
    def __init__(self, args, x):
        self.args, self.x = args, x
        self.home = tempfile.mkdtemp(prefix="zeph-window-home-")
        self.hosts = []

    def host(self, script=None, loop_seconds=4.0, before=()):
        host = Host(self.args, self.x, script or self.args.chord, loop_seconds, self.home, before)
        self.hosts.append(host)
        return host

    def probe(self, width=DESIGN_SIZE[0], height=DESIGN_SIZE[1]):
        return Probe(self.args, self.x, width, height, self.home)

    def artifact(self, name):
        return os.path.join(self.args.artifacts, name)

    def close(self):
        for host in self.hosts:
            host.kill()
        shutil.rmtree(self.home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    for name in ("host", "bundle", "probe", "artifacts", "chord"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("tests", nargs="*")
    args = parser.parse_args()
    os.makedirs(args.artifacts, exist_ok=True)

    tests = [(name, fn) for name, fn in globals().items() if name.startswith("test_") and callable(fn)]
    if args.tests:
        tests = [(name, fn) for name, fn in tests if name in args.tests]

    passed = failed = 0
    x = XServer()
    try:
        for name, fn in tests:
            ctx = Context(args, x)
            started = time.time()
            try:
                fn(ctx)
                passed += 1
                print("PASS %s (%.1f s)" % (name, time.time() - started), flush=True)
            except Exception:
                failed += 1
                print("FAIL %s\n%s" % (name, traceback.format_exc()), flush=True)
                for host in ctx.hosts:
                    print(host.errors()[-4000:])
            finally:
                ctx.close()
    finally:
        x.stop()

    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
