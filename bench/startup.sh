#!/usr/bin/env bash
# Start-up time of the application against the least wxWidgets program: the
# time from starting the process to the X server mapping its main window
# (found by its title), under Xvfb, with the stand-in application library.
# A second yardstick shows the splash first, as the application's start must
# (show it, update it, let it paint), then the same frame: the application can
# come no closer to the bare frame than that program does.
# Usage: bench/startup.sh [runs]   (TAVIK_BUILD_DIR picks the build folder)
# The X server is the caller's (DISPLAY), so that a run is measured on a server nothing else
# draws on; without DISPLAY the script runs again on a private Xvfb of its own (OwnScreen.sh),
# ended afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TAVIK_BUILD_DIR:-$root/build}
runs=${1:-20}

if [[ -z "${DISPLAY:-}" ]]; then
  exec "$root/tests/support/OwnScreen.sh" 1600x1000 "$0" "$@"
fi

# Only measures: the build is the caller's (cmake --build build --target Tavik minimal_frame
# splash_frame).
for program in "$build/bench/minimal_frame" "$build/bench/splash_frame" "$build/bin/Tavik"; do
  [ -x "$program" ] || { echo "startup: $program is not built" >&2; exit 1; }
done

# Whatever the programs write goes to a private home, removed afterwards.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export HOME="$config" XDG_CONFIG_HOME="$config/xdg" XDG_DATA_HOME="$config/data" \
  XDG_CACHE_HOME="$config/cache" TAVIK_CONFIG_DIR="$config/tavik/" GDK_BACKEND=x11 NO_AT_BRIDGE=1

echo "startup: display $DISPLAY, load $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$runs" \
  "$build/bench/minimal_frame" "Minimal" "$build/bench/splash_frame" "SplashFrame" \
  "$build/bin/Tavik" "Tavik" <<'PY'
import ctypes, ctypes.util, os, select, statistics, subprocess, sys, time

runs = int(sys.argv[1])
programs = [(sys.argv[i], sys.argv[i + 1].encode()) for i in range(2, len(sys.argv), 2)]

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("startup: no X display")
SUBSTRUCTURE_NOTIFY = 1 << 19
MAP_NOTIFY = 19
x11.XSelectInput(display, x11.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY)
x11.XFlush(display)
fd = x11.XConnectionNumber(display)
event = ctypes.create_string_buffer(192)


def drain():
    while x11.XPending(display):
        x11.XNextEvent(display, event)


def window_name(window):
    name = ctypes.c_char_p()
    if x11.XFetchName(display, window, ctypes.byref(name)) and name.value is not None:
        value = name.value
        x11.XFree(name)
        return value
    return b""


def time_to_window(program, title):
    drain()
    start = time.monotonic()
    process = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while True:
            if time.monotonic() - start > 30:
                raise RuntimeError(program + ": no window within 30 s")
            if not x11.XPending(display):
                select.select([fd], [], [], 0.05)
                continue
            x11.XNextEvent(display, event)
            kind = int.from_bytes(event.raw[0:4], "little")
            if kind != MAP_NOTIFY:
                continue
            window = int.from_bytes(event.raw[40:48], "little")
            if window_name(window) == title:
                return (time.monotonic() - start) * 1000.0
    finally:
        process.terminate()
        process.wait()


for program, title in programs:  # warm the file cache
    time_to_window(program, title)
samples = {program: [] for program, _ in programs}
for _ in range(runs):
    for program, title in programs:
        samples[program].append(time_to_window(program, title))

for program, _ in programs:
    values = samples[program]
    print("%-14s median %7.1f ms  mean %7.1f ms  min %7.1f ms  max %7.1f ms  (%d runs)"
          % (os.path.basename(program), statistics.median(values), statistics.mean(values), min(values),
             max(values), len(values)))
median = {program: statistics.median(samples[program]) for program, _ in programs}
minimal, splash, tavik = (program for program, _ in programs)
print("ratio Tavik / minimal (medians): %.2f  (goal: at most 1.50)" % (median[tavik] / median[minimal]))
print("ratio splash frame / minimal (medians): %.2f" % (median[splash] / median[minimal]))
print("ratio Tavik / splash frame (medians): %.2f" % (median[tavik] / median[splash]))
PY
