#!/bin/sh
# Runs a GUI test program on the display it was given, or inside a virtual X server of
# its own when there is none. ./test.sh starts one virtual server for the whole run, so
# the GUI tests share it instead of each starting its own; a test that needs the server's
# clipboard or keyboard focus to itself asks for its own with QB_OWN_DISPLAY=1.
# The toolkit probes OpenGL when it opens a display, which loads the software renderer
# and its compiler into every test process (a third of a second each); nothing here
# draws with OpenGL.
export GDK_GL=disable
# Nor does any test talk to an accessibility service: without this, the toolkit connects
# to the accessibility bus when it opens the display, and the bridge keeps what it
# allocated there to the end of the process (the leak checker reports it).
export NO_AT_BRIDGE=1
if [ -n "${DISPLAY-}" ] && [ -z "${QB_OWN_DISPLAY-}" ]; then
  exec "$@"
fi
# The server picks its own free display number and tells it through a pipe. Guessing a
# free number from the lock files, as xvfb-run -a does, races with tests starting their
# servers at the same moment: two took one number, and one test lost its display when
# the other's server ended.
dir=$(mktemp -d) || exit 1
server=""
trap 'if [ -n "$server" ]; then kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; fi; rm -rf "$dir"' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
# On a loaded machine a server now and then fails to start; it is started again here,
# a few times with growing pauses, rather than the test program run again.
mkfifo "$dir/display" || exit 1
number=""
for pause in 0 1 2 4; do
  sleep "$pause"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
  server=$!
  read -r number <"$dir/display"
  [ -n "$number" ] && break
  wait "$server" 2>/dev/null
  server=""
done
if [ -z "$number" ]; then
  echo "The virtual X server did not start after four tries:" >&2
  cat "$dir/log" >&2
  exit 1
fi
DISPLAY=":$number" "$@"
