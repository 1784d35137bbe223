#!/bin/sh
# Runs a GUI test program on the display it was given, or inside a virtual X server of
# its own when there is none. ./test.sh starts one virtual server for the whole run, so
# the GUI tests share it instead of each starting its own; a test that needs the server's
# clipboard or keyboard focus to itself asks for its own with QB_OWN_DISPLAY=1.
# The toolkit probes OpenGL when it opens a display, which loads the software renderer
# and its compiler into every test process (a third of a second each); nothing here
# draws with OpenGL.
export GDK_GL=disable
if [ -n "${DISPLAY-}" ] && [ -z "${QB_OWN_DISPLAY-}" ]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$@"
