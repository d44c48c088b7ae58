#!/usr/bin/env python3
"""The client's window as an X11 window manager sees it, on a private Xvfb display: it carries
its icon (_NET_WM_ICON) and opens at 320 x 480 the first time; moved and resized, then closed
the way a window manager closes it (WM_DELETE_WINDOW), it opens there again at the next start.
Usage: x11_window.py BRISA_EXECUTABLE"""
import ctypes
import os
import re
import subprocess
import sys
import tempfile
import time

TIMEOUT = 20.0


def wait_for(what, probe):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    sys.exit(f"x11_window: timed out waiting for {what}")


class Display:
    """The few Xlib calls a window manager would make, through libX11 itself."""

    def __init__(self, name):
        self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XInternAtom.restype = ctypes.c_ulong
        self.x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x.XMoveResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                             ctypes.c_uint, ctypes.c_uint]
        self.x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                      ctypes.c_void_p]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(name.encode())
        if not self.display:
            sys.exit(f"x11_window: cannot open display {name}")

    def move_resize(self, window, x, y, width, height):
        self.x.XMoveResizeWindow(self.display, window, x, y, width, height)
        self.x.XFlush(self.display)

    def close(self, window):
        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                        ("message_type", ctypes.c_ulong), ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]

        class Event(ctypes.Union):
            _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

        event = Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = self.x.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.l[0] = self.x.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)
        self.x.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.x.XFlush(self.display)


def client_window(env):
    """The id and geometry of the client's top-level window, once it is mapped."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], env=env, capture_output=True, text=True).stdout
    for line in tree.splitlines():
        match = re.match(r'\s*(0x[0-9a-f]+) "荐宝通": \("brisa" "brisa"\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)', line)
        if match:
            info = subprocess.run(["xwininfo", "-id", match.group(1)], env=env, capture_output=True,
                                  text=True).stdout
            if "IsViewable" in info:
                return int(match.group(1), 16), tuple(int(match.group(i)) for i in range(2, 6))
    return None


def main():
    brisa = sys.argv[1]
    with tempfile.TemporaryDirectory() as scratch:
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp"], pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        try:
            with os.fdopen(read_end) as numbers:
                display = ":" + numbers.readline().strip()
            # Software rendering: Xvfb has no GPU, and GLX drivers unloaded at exit hide what they keep.
            env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_QUICK_BACKEND="software",
                       QT_XCB_GL_INTEGRATION="none",
                       XDG_CONFIG_HOME=os.path.join(scratch, "config"),
                       XDG_DATA_HOME=os.path.join(scratch, "data"),
                       BRISA_SERVICE_ENDPOINT_URL="http://127.0.0.1:9/intfbrisa/ws/phoneintf")
            env.pop("WAYLAND_DISPLAY", None)
            x = Display(display)

            first = subprocess.Popen([brisa], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            window, geometry = wait_for("the first window", lambda: client_window(env))
            assert geometry[:2] == (320, 480), f"first start opened at {geometry}"
            icon = subprocess.run(["xprop", "-id", hex(window), "_NET_WM_ICON"], env=env, capture_output=True,
                                  text=True).stdout
            # The installed theme's icon where there is one, else the built-in one: either way some.
            sizes = re.findall(r"Icon \((\d+) x \d+\)", icon)
            assert sizes, f"the window carries no icon: {icon[:200]}"

            x.move_resize(window, 50, 60, 400, 640)
            wait_for("the move", lambda: (client_window(env) or (0, ()))[1] == (400, 640, 50, 60))
            x.close(window)
            _, said = first.communicate(timeout=TIMEOUT)
            assert first.returncode == 0, f"the client did not quit cleanly when its window was closed:\n{said[-3000:]}"

            second = subprocess.Popen([brisa], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                window, geometry = wait_for("the second window", lambda: client_window(env))
                assert geometry == (400, 640, 50, 60), f"second start opened at {geometry}"
            finally:
                second.terminate()
                second.wait(TIMEOUT)
        finally:
            xvfb.terminate()
            xvfb.wait(TIMEOUT)
    print("x11_window: icon shown, size and position kept across runs")


if __name__ == "__main__":
    main()
