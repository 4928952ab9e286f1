#!/usr/bin/env python3
"""End to end through a real window: the test host loads the built bundle, opens its editor in a
window on a private X server, plays MIDI in real time and answers commands on its standard input.
Clicks and keys are real X input (xdotool), aimed at positions the editor probe reads from the same
layout code; screenshots are checked structurally and kept as artifacts.

    editor_window.py --host H --bundle B --probe P --artifacts DIR [TEST ...]
"""
import argparse
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import wave

DESIGN_SIZE = (752, 632)
# How long any awaited effect of a step may take. Nothing here waits a fixed time for something
# to happen: each step polls for what it must cause, so a slow or busy machine only waits longer.
DEADLINE = 30.0
POLL_INTERVAL = 0.05
# How long typed text may take to be stored before the test types it again.
TYPING_DEADLINE = 8.0
# An empty window has a colour or two; the editor's backdrop, text and controls have hundreds.
EDITOR_DRAWN_COLOURS = 64


def wait_for(what, condition, deadline=DEADLINE):
    """The first true value of `condition()`, asked again until `deadline` seconds have passed;
    then a failure naming what did not happen and what was seen last."""
    end = time.time() + deadline
    while True:
        seen = condition()
        if seen:
            return seen
        if time.time() > end:
            raise AssertionError("%s: not within %.0f s (last seen: %r)" % (what, deadline, seen))
        time.sleep(POLL_INTERVAL)


def eventually(what, check, deadline=DEADLINE):
    """What `check()` returns once it stops failing; after `deadline` seconds its last failure,
    with what was awaited."""
    end = time.time() + deadline
    while True:
        try:
            return check()
        except AssertionError as failure:
            if time.time() > end:
                raise AssertionError("%s: not within %.0f s: %s" % (what, deadline, failure)) from failure
        time.sleep(POLL_INTERVAL)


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


# The commands whose answer says where the editor's window is now.
GEOMETRY_COMMANDS = ("geometry", "resize", "open-editor")


class Host:
    """The test host in window mode; `command` sends one line to its first instance and returns
    what it printed. With `instances` above 1 it hosts more in the same process (see `Instance`)."""

    def __init__(self, args, x, script, loop_seconds, home, before=(), instances=1):
        env = dict(os.environ, DISPLAY=x.display, HOME=home)
        self.stderr = tempfile.TemporaryFile()
        options = ["--instances", str(instances)] if instances > 1 else []
        self.process = subprocess.Popen(
            [args.host, args.bundle, *options, *before, "window", script, str(loop_seconds)],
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
        lines = self.send(line, timeout)
        if line.split()[0] in GEOMETRY_COMMANDS:
            self.geometry = parse_geometry(lines)
        return lines

    def send(self, line, timeout=60):
        """One line to the host, "@N ..." for its N-th instance; what it printed up to the answer."""
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        word = line.split()[1 if line.startswith("@") else 0]
        lines = self._read_until(lambda l: l == "done|" + word or l.startswith("error|"), timeout)
        if lines[-1].startswith("error|"):
            raise RuntimeError("the host refused %r: %s" % (line, "\n".join(lines)))
        return lines

    def state(self):
        for line in self.command("state-xml"):
            if line.startswith("state|"):
                return line[len("state|"):]
        raise RuntimeError("no state in the dump")

    def audio(self):
        line = [l for l in self.command("audio") if l.startswith("audio|")][0].split("|")
        return {"blocks": int(line[2]), "peak": float(line[4]), "non-finite": int(line[6])}

    def dirty_marks(self):
        """How often the plug-in has told the host that the state it saves changed without a
        parameter moving (its "dirty" flag), since the host started."""
        return self._count("dirty-marks")

    def x_errors(self):
        """How many X errors of the hosted plug-in's own connections have reached the host's
        handler, which in a DAW (GTK's handler) would have ended the DAW."""
        return self._count("x-errors")

    def _count(self, command):
        line = [l for l in self.command(command) if l.startswith(command + "|")][0]
        return int(line.split("|")[1])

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


class Instance:
    """The N-th instance of a host started with several, in the same process: its editor has a
    window of its own and its audio its own thread; its commands go through the host."""

    def __init__(self, host, number):
        self.host, self.number = host, number
        self.geometry = None
        self.command("geometry")

    def command(self, line, timeout=60):
        lines = self.host.send("@%d %s" % (self.number, line), timeout)
        if line.split()[0] in GEOMETRY_COMMANDS:
            self.geometry = parse_geometry(lines)
        return lines

    # The host's queries, asked through this instance's `command`.
    state, audio = Host.state, Host.audio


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
    return subprocess.run(["xdotool", *[str(w) for w in words]], check=True, capture_output=True, text=True,
                          env=dict(os.environ, DISPLAY=x.display)).stdout


def pointer(x):
    fields = dict(line.split("=", 1) for line in xdotool(x, "getmouselocation", "--shell").split())
    return int(fields["X"]), int(fields["Y"])


def move_pointer(x, px, py):
    xdotool(x, "mousemove", px, py)
    wait_for("the pointer at (%d, %d)" % (px, py), lambda: pointer(x) == (px, py))


def grab(x, box):
    """The pixels of a rectangle of the screen, as one bytes object, to compare with another grab."""
    left, top, width, height = box
    return subprocess.run(["import", "-display", x.display, "-window", "root", "-crop",
                           "%dx%d+%d+%d" % (width, height, left, top), "+repage", "-depth", "8", "rgb:-"],
                          check=True, capture_output=True).stdout


def on_screen(host, bounds):
    """A component's rectangle on the screen, from its bounds inside the editor."""
    return (host.geometry[0] + bounds[0], host.geometry[1] + bounds[1], bounds[2], bounds[3])


def distinct_colours(pixels):
    return len({pixels[i:i + 3] for i in range(0, len(pixels) - 2, 3)})


def screenshot(x, path):
    subprocess.run(["import", "-display", x.display, "-window", "root", path], check=True)


def crop(path, geometry, out):
    """The editor's own rectangle of a screenshot, for a reviewer to open."""
    x, y, w, h = geometry
    subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", out], check=True)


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


def click(x, host, bounds, dx=0.5, dy=0.5):
    """A real click; the caller then waits for what it must cause."""
    px, py = centre(host.geometry, bounds, dx, dy)
    move_pointer(x, px, py)
    xdotool(x, "click", "1")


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
    """Every parameter automated every 10 ms, 10 s at a time until at least 50 steps were made,
    while the editor shows and the audio plays."""
    host = ctx.host()
    host.command("reset-audio")
    # A slow build makes fewer steps in its 10 s: it automates for longer instead.
    steps, end = 0, time.time() + 10 * DEADLINE
    while steps < 50:
        assert time.time() < end, "only %d automation steps within %.0f s" % (steps, 10 * DEADLINE)
        line = [l for l in host.command("automate 10000 10", timeout=120) if l.startswith("automated|")][0]
        print("  " + line)
        steps += int(line.split("|")[1])

    def played():
        figures = host.audio()
        return figures if figures["blocks"] > 100 else None

    figures = wait_for("more than 100 audio blocks played", played)
    assert figures["non-finite"] == 0, figures
    assert figures["peak"] <= 1.0, figures
    host.quit()


def program_names(host):
    return [line.split("|", 2)[2] for line in host.command("info") if line.startswith("program|")]


def changed_ids(before, after):
    return sorted(key for key in before if abs(before[key] - after.get(key, before[key])) > 1e-6)


def test_design_size_and_host_resizes(ctx):
    """The editor opens at its design size; a host's resize keeps the aspect ratio and the limits."""
    host = ctx.host()
    assert host.geometry[2:] == DESIGN_SIZE, host.geometry
    aspect = DESIGN_SIZE[0] / DESIGN_SIZE[1]
    host.command("resize 1504 1264")
    assert host.geometry[2:] == (1504, 1264), host.geometry
    for width, height in ((1000, 1000), (3000, 2000), (200, 100), (900, 500)):
        host.command("resize %d %d" % (width, height))
        w, h = host.geometry[2:]
        assert 451 <= w <= 1880 and 379 <= h <= 1580, (width, height, host.geometry)
        assert abs(w / h - aspect) < 0.01, (width, height, host.geometry)
    host.quit()


def test_preset_next_button(ctx):
    """The preset bar's "next" button moves from Init to the first factory program."""
    host = ctx.host()
    names = program_names(host)
    probe = ctx.probe(host)
    assert state_attribute(host.state(), "presetName") == names[0]
    click(ctx.x, host, probe.find(name="next"))
    wait_for("the first factory program after a click on next",
             lambda: state_attribute(host.state(), "presetName") == names[1])
    host.quit()


def test_random_then_undo(ctx):
    """Random changes parameters; undo brings every one of them back."""
    host = ctx.host()
    probe = ctx.probe(host)
    undo = probe.find(name="undo")
    undo_disabled = grab(ctx.x, on_screen(host, undo))
    before = all_params(host.state())
    click(ctx.x, host, probe.find(name="Random"))
    wait_for("parameters changed by Random", lambda: changed_ids(before, all_params(host.state())))
    # A click on undo counts only once the button shows it can undo.
    wait_for("the undo button enabled after Random", lambda: grab(ctx.x, on_screen(host, undo)) != undo_disabled)
    click(ctx.x, host, undo)

    def undone():
        left = changed_ids(before, all_params(host.state()))
        assert left == [], "undo left changes: %s" % left

    eventually("every parameter back after undo", undone)
    host.quit()


WIND_SECTION = ["color", "length", "noise", "position", "speed", "zeph"]


def test_section_dice_changes_only_its_section(ctx):
    """The Wind section's dice changes Wind parameters and nothing else."""
    host = ctx.host()
    probe = ctx.probe(host)
    before = all_params(host.state())
    click(ctx.x, host, probe.find(help="Random Wind"))
    changed = wait_for("parameters changed by the dice", lambda: changed_ids(before, all_params(host.state())))
    assert set(changed) <= set(WIND_SECTION), changed
    host.quit()


def test_source_next_button(ctx):
    """The source bar's ">" steps the wind to the next built-in source."""
    host = ctx.host()
    probe = ctx.probe(host)
    before = source_id(host.state())
    click(ctx.x, host, probe.find(name="src-next"))

    def another_source():
        now = source_id(host.state())
        return now if now != before else None

    after = wait_for("another source after a click on >", another_source)
    assert before.startswith("builtin:") and after.startswith("builtin:"), (before, after)
    assert int(after[len("builtin:"):]) == (int(before[len("builtin:"):]) + 1) % 8, (before, after)
    host.quit()


def test_source_change_marks_the_project_modified_and_a_restore_does_not(ctx):
    """A DAW learns of a new wind source only from the plug-in's dirty flag: a click on ">"
    raises it; opening the editor and restoring a saved state raise nothing."""
    host = ctx.host()
    probe = ctx.probe(host)
    saved = os.path.join(ctx.home, "opened.state")
    host.command("save-state " + saved)
    opened_source = source_id(host.state())
    assert host.dirty_marks() == 0, "the instance and its editor opened with the project marked modified"

    click(ctx.x, host, probe.find(name="src-next"))
    wait_for("another source after a click on >", lambda: source_id(host.state()) != opened_source)
    marks = wait_for("the host's project marked modified by the source change", host.dirty_marks)

    host.command("load-state " + saved)
    wait_for("the saved source back after the restore", lambda: source_id(host.state()) == opened_source)
    # What the restore hands to the message loop (the undo history's reset) runs meanwhile.
    host.command("sleep 500")
    assert host.dirty_marks() == marks, "a restore marked the project modified"
    host.quit()


def test_random_amount_typed(ctx):
    """Double-clicking the amount, typing 12.5 and Return stores a random amount of 0.125."""
    host = ctx.host()
    probe = ctx.probe(host)
    field = probe.find(help="Random amount")
    shown = grab(ctx.x, on_screen(host, field))
    px, py = centre(host.geometry, field)
    move_pointer(ctx.x, px, py)

    def stored():
        amount = float(state_attribute(host.state(), "randomAmount"))
        assert abs(amount - 0.125) < 1e-6, "the random amount is %s" % amount

    def type_amount():
        xdotool(ctx.x, "click", "--repeat", "2", "--delay", "50", "1")
        # Keys reach the field only once its text editor is up: the label opens it, gives it the
        # keyboard focus and selects the text before anything of it is drawn.
        wait_for("the amount's text editor open after the double-click",
                 lambda: grab(ctx.x, on_screen(host, field)) != shown)
        xdotool(ctx.x, "key", "ctrl+a")
        xdotool(ctx.x, "type", "--delay", "40", "12.5")
        xdotool(ctx.x, "key", "Return")
        eventually("the typed amount stored", stored, deadline=TYPING_DEADLINE)

    # In a slow (sanitized) build the X server can hand the keyboard focus to the plug-in's window
    # after the text editor has drawn, and keys typed in between go to the host's window: a
    # user types again, and so does the test, until the deadline.
    eventually("the typed amount stored after a double-click and typing", type_amount)
    host.quit()


def loop_edges(shot, wind):
    """The x of the loop's two edge handles in a screenshot, found by their colour on the row
    where the handles sit (the view's wave area starts 7 units down, the handles 1.5 units lower)."""
    row = read_region(shot, wind[0], wind[1] + 8, wind[2], 2)
    xs = [x for x in range(wind[2]) if any(abs(r - 0x79) < 40 and abs(g - 0xa8) < 40 and abs(b - 0xb8) < 40
                                              for (r, g, b) in (row[0][x], row[1][x]))]
    assert xs, "no loop handles in the wind view"
    return wind[0] + min(xs), wind[0] + max(xs)


def test_wind_view_loop_edge_drag(ctx):
    """Dragging the loop's start edge to the right changes both position and length."""
    host = ctx.host()
    probe = ctx.probe(host)
    wind = probe.find(help="Wind")
    shot = ctx.artifact("wind-before-drag.png")

    def handles():
        screenshot(ctx.x, shot)
        return loop_edges(shot, on_screen(host, wind))

    start, end = eventually("the wind view drawn with its loop handles", handles)
    before = all_params(host.state())
    y = host.geometry[1] + wind[1] + wind[3] // 2
    target = start + max(8, (end - start) // 3)
    move_pointer(ctx.x, start, y)
    xdotool(ctx.x, "mousedown", "1")
    for step in range(1, 9):
        # The X server queues the moves in order: the short pause only paces the drag like a hand.
        xdotool(ctx.x, "mousemove", start + (target - start) * step // 8, y)
        time.sleep(0.03)
    xdotool(ctx.x, "mouseup", "1")

    def dragged():
        after = all_params(host.state())
        assert after["position"] > before["position"], ("position", before["position"], after["position"])
        assert after["length"] < before["length"], ("length", before["length"], after["length"])

    eventually("the loop start dragged to the right", dragged)
    host.quit()


def column_profile(shot, box):
    """Mean brightness of each row of a box, over its middle third."""
    pixels = read_region(shot, box[0] + box[2] // 3, box[1], box[2] // 3, box[3])
    return [sum(sum(p) for p in row) / (3.0 * len(row)) for row in pixels]


def bright_runs(profile, above):
    runs, inside = 0, False
    for value in profile:
        if value > above and not inside:
            runs += 1
        inside = value > above
    return runs


def green_pixels(shot, box):
    pixels = read_region(shot, *box)
    return sum(1 for row in pixels for (r, g, b) in row if g > 70 and g >= r + 12 and g >= b + 10)


def test_screenshots_show_the_views(ctx):
    """Silent: the strings view shows its six idle lines and the wind view its waveform and loop
    edges. While a chord rings: rows of played strings."""
    silent = ctx.host(script=ctx.args.silence)
    probe = ctx.probe(silent)
    strings, wind = probe.find(help="Strings"), probe.find(help="Wind")
    shot = ctx.artifact("editor-silent.png")

    def idle_views():
        screenshot(ctx.x, shot)
        # The strings area lies 7 units inside the view's inset frame: leave the frame's rims out.
        profile = column_profile(shot, on_screen(silent, strings))[8:-8]
        floor = sorted(profile)[len(profile) // 2]
        assert bright_runs(profile, floor + 6) == 6, profile
        wind_box = on_screen(silent, wind)
        loop_edges(shot, wind_box)
        assert green_pixels(shot, wind_box) > 200, "no waveform in the wind view"

    eventually("six idle strings and the wind's waveform drawn", idle_views)
    silent.quit()

    playing = ctx.host()
    shot = ctx.artifact("editor-playing.png")

    def ringing_rows():
        screenshot(ctx.x, shot)
        assert green_pixels(shot, on_screen(playing, strings)) > 100, "no ringing rows"

    eventually("rows of the played strings drawn while the chord rings", ringing_rows)
    crop(shot, playing.geometry, ctx.artifact("editor-playing-window.png"))
    playing.quit()


def changed_pixels(before, after):
    return sum(1 for i in range(0, len(before), 3) if before[i:i + 3] != after[i:i + 3])


def assert_drawing(x, hosted, what):
    """The editor's window changes between two grabs half a second apart, as it does while its
    views follow the playing instrument; the count of changed pixels, for the log."""
    first = grab(x, hosted.geometry)
    time.sleep(0.5)  # the interval measured over, not a wait for something to happen
    changed = changed_pixels(first, grab(x, hosted.geometry))
    assert changed > 0, "%s: no pixel changed in 0.5 s" % what
    return changed


def write_library_hum(home):
    """A second of a 110 Hz hum, the one file in the user's sample library: the source that the
    source bar's "<" reaches from no source."""
    folder = os.path.join(home, "Documents", "Ostrel", "Library", "Quillane")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "hum.wav")
    rate = 44100
    samples = (int(16000 * math.sin(2 * math.pi * 110 * i / rate)) for i in range(rate))
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(struct.pack("<hh", v, v) for v in samples))
    return path


HEARD_OVER_QUIET = 3.0  # how many times louder than no source a chosen source must be


def audio_peak(hosted, milliseconds=300):
    """The peak of what the instance played over the next `milliseconds`."""
    hosted.command("reset-audio")
    hosted.command("sleep %d" % milliseconds)
    return hosted.audio()["peak"]


def test_deleting_one_of_two_editors_leaves_the_other_running(ctx):
    """Two instances in one process, both editors open while both play; the host gives both
    editors one run loop, as Ardour does. Deleting the first editor leaves the second drawing and
    its message loop running: a source chosen in it loads and sounds. With the second closed as
    well, a new editor draws. No notes play: the wind alone is heard, so a new source is too."""
    hum = write_library_hum(ctx.home)
    host = ctx.host(script=ctx.args.silence, instances=2)
    second = ctx.instance(host, 2)
    for name, hosted in (("first", host), ("second", second)):
        changed = eventually("the %s editor drawing while both are open" % name,
                             lambda: assert_drawing(ctx.x, hosted, name))
        print("  %s editor, both open: %d pixels changed in 0.5 s" % (name, changed))

    host.command("close-editor")
    changed = eventually("the second editor drawing after the first was deleted",
                         lambda: assert_drawing(ctx.x, second, "second"))
    print("  second editor, the first deleted: %d pixels changed in 0.5 s" % changed)

    # Clicks reach the editor and the file loads only while the plug-in's message loop runs: the
    # file decodes on the loader thread and is handed over on the message thread.
    probe = ctx.probe(second)
    click(ctx.x, second, probe.find(name="src-clear"))
    wait_for("no source after a click on the clear button", lambda: source_id(second.state()) == "none")
    # Without a source the instrument only whispers: about 0.008 in the second after the click,
    # against 0.06 for the hum.
    quiet = audio_peak(second, 1000)
    click(ctx.x, second, probe.find(name="src-prev"))
    wait_for("the library's hum chosen by a click on <", lambda: source_id(second.state()) == hum)

    def sounding():
        peak = audio_peak(second)
        assert peak > HEARD_OVER_QUIET * quiet, "peak %g, %g without a source" % (peak, quiet)
        return peak

    peak = eventually("the hum loaded and heard", sounding)
    print("  second instance: peak %.4f without a source, %.4f with the hum" % (quiet, peak))

    second.command("close-editor")
    host.command("open-editor")
    ctx.drawn(host)
    changed = eventually("a new editor drawing after both were closed", lambda: assert_drawing(ctx.x, host, "new"))
    print("  new editor, both closed before: %d pixels changed in 0.5 s" % changed)
    host.quit()


def test_x_errors_of_the_closing_editor_never_reach_the_host(ctx):
    """What happens around an editor's window as a DAW closes it gives the plug-in's X connection
    errors: the focus moving through windows that are being destroyed, the window it is embedded
    in destroyed under it while it repaints, and then its own removal. None may reach the host."""
    host = ctx.host()
    probe = ctx.probe(host)
    before = source_id(host.state())
    click(ctx.x, host, probe.find(name="src-next"))
    wait_for("the editor taking a click on >", lambda: source_id(host.state()) != before)

    counts = [("the editor opened and clicked", host.x_errors())]
    steps = (
        ("the focus walked through destroyed windows", ["churn-focus 3000"]),
        ("the editor repainting after the window it is embedded in was destroyed",
         ["destroy-embedding", "sleep 1000"]),
        ("the editor removed as a host deletes it", ["close-editor"]),
    )
    for what, commands in steps:
        start = host.x_errors()
        for command in commands:
            for line in host.command(command, timeout=120):
                if line.startswith("churn-focus|"):
                    print("  " + line)
        counts.append((what, host.x_errors() - start))
    for what, count in counts:
        print("  %s: %d X errors reached the host" % (what, count))
    assert all(count == 0 for _, count in counts), counts
    host.quit()


def share_near(pixels, rgb, tolerance=2):
    """The share of a region's pixels within `tolerance` of a colour in each channel."""
    flat = [p for row in pixels for p in row]
    near = sum(1 for p in flat if all(abs(p[i] - rgb[i]) <= tolerance for i in range(3)))
    return near / max(len(flat), 1)


KIT_MENU_BACKGROUND, DEFAULT_MENU_BACKGROUND = (0x18, 0x19, 0x1d), (0x32, 0x3e, 0x44)
KIT_MENU_HIGHLIGHT, DEFAULT_MENU_HIGHLIGHT = (0xc9, 0x78, 0x3f), (0x18, 0x1f, 0x22)
KIT_DIALOG_BACKGROUND, DEFAULT_DIALOG_BACKGROUND = (0x17, 0x18, 0x1c), (0x26, 0x32, 0x38)


def test_menus_and_save_dialog_wear_the_editors_look(ctx):
    """The preset menu, the source menu and the save dialog are windows of their own on the
    screen: each shows the kit's colours, not JUCE's default ones, and the dialog opens over the
    editor. The screenshots of each, cut to the editor's window, are kept."""
    host = ctx.host()
    probe = ctx.probe(host)
    gx, gy, gw, gh = host.geometry
    title = (0, 0, 80, 36)  # the painted title: a click there only closes an open menu

    # Each menu opens below its button with a section header, then a sub-menu row ("Factory",
    # "Built-in") this far below the button, which the pointer rests on to open the sub-menu.
    for button, name, row in (("preset", "preset-menu", 41), ("src-name", "source-menu", 49)):
        bounds = probe.find(name=button)
        shot = ctx.artifact("window-%s.png" % name)
        region = (gx + bounds[0] + 4, gy + bounds[1] + bounds[3] + 4, 140, 60)
        screenshot(ctx.x, shot)
        closed_share = share_near(read_region(shot, *region), KIT_MENU_BACKGROUND)
        click(ctx.x, host, bounds)

        def menu_wears_the_kit_look():
            # Resting on the sub-menu row lights it and opens its sub-menu, once the menu is there.
            move_pointer(ctx.x, gx + bounds[0] + 40, gy + bounds[1] + bounds[3] + row)
            screenshot(ctx.x, shot)
            # 140 x 60 pixels of the menu's first rows: the header, the lit sub-menu row, the next.
            menu = read_region(shot, *region)
            shares = {colour: share_near(menu, colour) for colour in (KIT_MENU_BACKGROUND, KIT_MENU_HIGHLIGHT,
                                                                     DEFAULT_MENU_BACKGROUND, DEFAULT_MENU_HIGHLIGHT)}
            assert shares[KIT_MENU_BACKGROUND] > 0.3 and shares[KIT_MENU_HIGHLIGHT] > 0.1, (name, shares)
            assert shares[DEFAULT_MENU_BACKGROUND] < 0.01 and shares[DEFAULT_MENU_HIGHLIGHT] < 0.01, (name, shares)

        eventually("the %s open in the kit's look" % name, menu_wears_the_kit_look)
        crop(shot, host.geometry, ctx.artifact("window-%s-editor.png" % name))
        click(ctx.x, host, title)
        last_click = [time.time()]

        def menu_closed():
            screenshot(ctx.x, shot)
            if abs(share_near(read_region(shot, *region), KIT_MENU_BACKGROUND) - closed_share) < 0.05:
                return True
            # A slow build's menu may still have been settling when the click came: click again.
            if time.time() - last_click[0] > 2.0:
                click(ctx.x, host, title)
                last_click[0] = time.time()
            return False

        wait_for("the %s closed" % name, menu_closed)

    click(ctx.x, host, probe.find(name="save"))
    shot = ctx.artifact("window-save-dialog.png")

    def dialog_wears_the_kit_look():
        screenshot(ctx.x, shot)
        # The dialog is 350 pixels wide, centred over the editor: its left margin, beside the fields.
        margin = read_region(shot, gx + gw // 2 - 170, gy + gh // 2 - 100, 24, 200)
        assert share_near(margin, KIT_DIALOG_BACKGROUND) > 0.6, share_near(margin, KIT_DIALOG_BACKGROUND)
        assert share_near(margin, DEFAULT_DIALOG_BACKGROUND) < 0.01, share_near(margin, DEFAULT_DIALOG_BACKGROUND)

    eventually("the save dialog open over the editor in the kit's look", dialog_wears_the_kit_look)
    crop(shot, host.geometry, ctx.artifact("window-save-dialog-editor.png"))
    host.quit()  # with the dialog still open, as a user closing the host would


class Context:
    def __init__(self, args, x):
        self.args, self.x = args, x
        self.home = tempfile.mkdtemp(prefix="zeph-window-home-")
        self.hosts = []

    def host(self, script=None, loop_seconds=4.0, before=(), instances=1):
        """A host whose editor has drawn itself in its window, so input reaches the editor."""
        host = Host(self.args, self.x, script or self.args.chord, loop_seconds, self.home, before, instances)
        self.hosts.append(host)
        self.drawn(host)
        return host

    def instance(self, host, number):
        """The `number`-th instance of a host started with several, once its editor has drawn."""
        return self.drawn(Instance(host, number))

    def drawn(self, hosted):
        wait_for("the editor drawn in the host's window",
                 lambda: distinct_colours(grab(self.x, hosted.geometry)) >= EDITOR_DRAWN_COLOURS)
        return hosted

    def probe(self, host):
        """Where the controls sit in an editor of the size the host's window shows now."""
        return Probe(self.args, self.x, host.geometry[2], host.geometry[3], self.home)

    def artifact(self, name):
        return os.path.join(self.args.artifacts, name)

    def close(self):
        for host in self.hosts:
            host.kill()
        shutil.rmtree(self.home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    for name in ("host", "bundle", "probe", "artifacts", "chord", "silence"):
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
