#!/usr/bin/env python3
"""murpaint on a virtual X display: a scripted session whose saved pictures
are checked against each other and against murhost replay of what murpaint
recorded, then real X input through xdotool.

usage: murpaint_xvfb.py MURPAINT MURHOST EVENTS WORKDIR scripted|xdotool
"""
import os
import shutil
import subprocess
import sys
import time

TIMEOUT = 300  # seconds a step may take on a loaded machine; no step is timed
PANEL, DOC_W, DOC_H = 250, 800, 600


class VirtualDisplay:
    """Xvfb on a display number it picks itself (-displayfd), so parallel
    tests never race for one."""

    def __enter__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as f:
            while not number.endswith(b"\n"):
                c = f.read(1)
                if not c:
                    raise RuntimeError("Xvfb did not start")
                number += c
        self.env = dict(os.environ, DISPLAY=":" + number.decode().strip())
        return self

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait(TIMEOUT)


def pixels(path):
    """The rows of a 24-bit BMP (murpaint writes them through the engine's
    writer), top first, as bytes of blue, green, red."""
    with open(path, "rb") as f:
        d = f.read()
    word = lambda at, n: int.from_bytes(d[at:at + n], "little", signed=True)
    offset, width, height, depth = word(10, 4), word(18, 4), word(22, 4), word(28, 2)
    if depth != 24:
        raise AssertionError(path + " is not a 24-bit BMP")
    stride = (width * 3 + 3) // 4 * 4
    rows = [d[offset + i * stride:offset + i * stride + width * 3] for i in range(abs(height))]
    return rows[::-1] if height > 0 else rows


def same(a, b):
    return pixels(a) == pixels(b)


def check(ok, what):
    if not ok:
        raise AssertionError(what)
    print("ok:", what)


def canvas(shot_path):
    """The document's part of a window screenshot at the fitted 100 %."""
    shot = pixels(shot_path)
    x = PANEL + (len(shot[0]) // 3 - PANEL - DOC_W) // 2
    y = (len(shot) - DOC_H) // 2
    return [row[x * 3:(x + DOC_W) * 3] for row in shot[y:y + DOC_H]]


def beside_panel(shot_path):
    """A window screenshot without the panel (whose status line names the
    screenshot)."""
    return [row[PANEL * 3:] for row in pixels(shot_path)]


def replay(murhost, script, png):
    subprocess.run([murhost, "replay", script, png], check=True, timeout=TIMEOUT, stdout=subprocess.DEVNULL)


def scripted_session(murpaint, murhost, events, work):
    with VirtualDisplay() as x:
        run = subprocess.run([murpaint, "--script", events, "--quit-after"], cwd=work, env=x.env,
                             timeout=TIMEOUT, capture_output=True, text=True)
    sys.stderr.write(run.stderr)
    check(run.returncode == 0, "the session played to its end")
    p = lambda name: os.path.join(work, name)

    check(not same(p("blank.bmp"), p("one.bmp")), "a stroke changes the picture")
    check(same(p("blank.bmp"), p("undone.bmp")), "Ctrl+Z takes the stroke back")
    check(same(p("one.bmp"), p("redone.bmp")), "Ctrl+Y paints it again")

    replay(murhost, p("strokes.srp"), p("strokes-replayed.png"))
    check(open(p("strokes.png"), "rb").read() == open(p("strokes-replayed.png"), "rb").read(),
          "murhost replay paints the recorded strokes to the same bytes")
    replay(murhost, p("zoomed.srp"), p("zoomed-replayed.png"))
    check(open(p("zoomed.png"), "rb").read() == open(p("zoomed-replayed.png"), "rb").read(),
          "strokes painted zoomed in and panned replay to the same bytes")

    check(canvas(p("shot100.bmp")) == pixels(p("strokes.bmp")),
          "the window, redrawn only where dabs fell, shows the picture")
    check(beside_panel(p("zoomA.bmp")) == beside_panel(p("zoomB.bmp")), "redrawn pieces at 300 % match a whole redraw")
    check(beside_panel(p("reducedA.bmp")) == beside_panel(p("reducedB.bmp")),
          "redrawn pieces at 50 % match a whole redraw")
    check(beside_panel(p("maskA.bmp")) != beside_panel(p("maskB.bmp")), "the mask overlay shows the selection")

    check(not same(p("effect.bmp"), p("zoomed.bmp")), "the effect changes the picture")
    check(same(p("effect-undone.bmp"), p("zoomed.bmp")), "undo takes the effect back")

    check(not same(p("layer.bmp"), p("zoomed.bmp")), "a stroke on a new layer shows")
    check(same(p("hidden.bmp"), p("zoomed.bmp")), "hiding the layer hides its stroke")
    check(not same(p("faded.bmp"), p("layer.bmp")), "opacity and mode change the layer's look")
    check(same(p("deleted.bmp"), p("zoomed.bmp")), "deleting the layer removes its stroke")
    check("partial.srp leaves out strokes on layers other than Layer 1" in run.stderr,
          "the recording says what the replay cannot paint")
    check(same(p("locked.bmp"), p("deleted.bmp")), "a stroke keeps an alpha-locked layer's alpha")
    check(not same(p("erased.bmp"), p("deleted.bmp")), "the eraser takes paint away")
    notes = [line for line in run.stderr.splitlines() if "erased.srp leaves out" in line]
    check(len(notes) == 1 and "eraser strokes" in notes[0], "a recording leaves eraser strokes out")
    replay(murhost, p("erased.srp"), p("erased-replayed.png"))
    check(open(p("zoomed.png"), "rb").read() == open(p("erased-replayed.png"), "rb").read(),
          "what the replay cannot paint is left out of the recording whole")
    check(same(p("opened.bmp"), p("erased.bmp")), "a saved picture opens as it was saved")
    check("opened.srp leaves out the opened picture" in run.stderr, "a recording after opening says so")


def wait_for(predicate, what, again=None, every=10):
    """Polls; `again` is repeated every `every` seconds until it works."""
    deadline = time.monotonic() + TIMEOUT
    nudge = time.monotonic() + every
    while not predicate():
        if time.monotonic() > deadline:
            raise AssertionError("gave up waiting: " + what)
        if again and time.monotonic() > nudge:
            again()
            nudge = time.monotonic() + every
        time.sleep(0.1)


def xdotool_session(murpaint, work):
    """Real X events: Ctrl+S saves, a drag paints, Ctrl+Z undoes, Ctrl+Q quits."""
    target = os.path.join(work, "x.bmp")
    saved = []

    with VirtualDisplay() as x:
        app = subprocess.Popen([murpaint, "--save", target], cwd=work, env=x.env)
        try:
            xdo = lambda *args: subprocess.run(["xdotool", *args], env=x.env, check=True, timeout=TIMEOUT,
                                               capture_output=True, text=True)
            window = []

            def mapped():
                found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^murpaint$"], env=x.env,
                                       capture_output=True, text=True, timeout=TIMEOUT)
                window[:] = found.stdout.split()[:1]
                return bool(window)

            def save(name, again=None):
                # Each save is waited for; the events before it are handled first.
                xdo("key", "ctrl+s")
                wait_for(lambda: os.path.exists(target), "the save of " + name, again)
                saved.append(os.path.join(work, name))
                os.replace(target, saved[-1])

            wait_for(mapped, "the murpaint window")
            xdo("mousemove", "--window", window[0], "400", "300")
            xdo("windowfocus", "--sync", window[0])
            # A key that comes while the window is still taking the focus
            # may go astray: the first save is asked for until it comes.
            save("x-blank.bmp")
            xdo("mousedown", "1")
            for i in range(1, 21):
                xdo("mousemove", "--window", window[0], str(400 + 15 * i), str(300 + 5 * i))
            xdo("mouseup", "1")
            save("x-painted.bmp")
            xdo("key", "ctrl+z")
            save("x-undone.bmp")
            xdo("key", "ctrl+q")
            app.wait(TIMEOUT)
        finally:
            if app.poll() is None:
                app.kill()
                app.wait()
    check(app.returncode == 0, "murpaint quits on Ctrl+Q")
    check(not same(saved[0], saved[1]), "an xdotool drag paints")
    check(same(saved[0], saved[2]), "Ctrl+Z through X takes it back")


def main():
    murpaint, murhost, events, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    if sys.argv[5] == "xdotool":
        xdotool_session(murpaint, work)
    else:
        scripted_session(murpaint, murhost, events, work)


if __name__ == "__main__":
    main()
