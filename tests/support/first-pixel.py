#!/usr/bin/python3
"""Times how long a program takes to draw a pixel.

Usage: first-pixel.py X Y PROGRAM [ARGUMENT...]

Starts PROGRAM (with this process's environment) and reads the pixel (X, Y)
of the X root window every millisecond until it is near black, then prints
the milliseconds from the start to that moment, ends the program (SIGTERM,
SIGKILL after 5 s) and exits 0. Exits 1, printing nothing, when no pixel
came within 60 s. The pixel must turn other than black within 5 s before the start.
"""
import ctypes
import os
import signal
import subprocess
import sys
import time

ALL_PLANES = 0xFFFFFFFF
Z_PIXMAP = 2


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    x, y = int(sys.argv[1]), int(sys.argv[2])
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGetImage.restype = ctypes.c_void_p
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                               ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XGetPixel.restype = ctypes.c_ulong
    xlib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    xlib.XDestroyImage.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    root = xlib.XDefaultRootWindow(display)

    def dark():
        image = xlib.XGetImage(display, root, x, y, 1, 1, ALL_PLANES, Z_PIXMAP)
        if not image:
            return False
        pixel = xlib.XGetPixel(image, 0, 0)
        xlib.XDestroyImage(image)
        return all(((pixel >> shift) & 0xFF) < 40 for shift in (0, 8, 16))

    # A program ended just before may still be leaving the screen.
    deadline = time.monotonic() + 5
    while dark():
        if time.monotonic() > deadline:
            sys.exit("the pixel is black before the start")
        time.sleep(0.01)
    start = time.monotonic()
    child = subprocess.Popen(sys.argv[3:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shown = None
    while time.monotonic() - start < 60 and child.poll() is None:
        if dark():
            shown = time.monotonic()
            break
        time.sleep(0.001)
    if child.poll() is None:
        child.send_signal(signal.SIGTERM)
        try:
            child.wait(5)
        except subprocess.TimeoutExpired:
            child.kill()
            child.wait()
    if shown is None:
        sys.exit(1)
    print(round((shown - start) * 1000))


if __name__ == "__main__":
    main()
