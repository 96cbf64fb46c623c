#!/bin/sh
# Notes when the process starts (wall clock, nanoseconds since the epoch) and
# then becomes the program, keeping its pid: the start-up benchmark times
# from here to the paint mark the page sets on the same clock.
date +%s%N > "$TAVRUN_START_STAMP"
exec "$TAVRUN_STAMPED_BINARY" "$@"
