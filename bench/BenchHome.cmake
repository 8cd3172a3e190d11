# A fresh folder WORK_DIR for one run of a benchmark, with a private home: whatever the run
# writes stays there. Included by the scripts that run a benchmark under the tests.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/home")
set(ENV{HOME} "${WORK_DIR}/home")
set(ENV{XDG_CONFIG_HOME} "${WORK_DIR}/home/.config")
set(ENV{XDG_DATA_HOME} "${WORK_DIR}/home/.local/share")
set(ENV{XDG_CACHE_HOME} "${WORK_DIR}/home/.cache")
set(ENV{TAVIK_CONFIG_DIR} "${WORK_DIR}/home/tavik/")
set(ENV{TMPDIR} "${WORK_DIR}")
set(ENV{GDK_BACKEND} "x11")
set(ENV{NO_AT_BRIDGE} "1")
