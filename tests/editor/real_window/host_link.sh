#!/usr/bin/env bash
# Starts the editor linked to the host application's socket, on an X display, and
# takes a screenshot each time the test writes "shot NAME" on standard input; the
# editor is stopped when standard input closes.
# Usage: host_link.sh ORVANTH SOCKET SCRATCH SCREENSHOTS; run under own_display.sh.
set -u
orvanth="$1"
socket="$2"
scratch="$3"
shots="$4"
mkdir -p "$shots"

source "$(dirname "$0")/scratch_home.sh"

"$orvanth" --ipc "$socket" > "$scratch/orvanth.log" 2>&1 &
pid=$!

while read -r command name; do
    if [ "$command" = "shot" ]; then
        ffmpeg -loglevel error -y -f x11grab -video_size 1600x1000 -i "$DISPLAY" -frames:v 1 "$shots/$name.png" 2>/dev/null
        echo "SHOT $name"
    fi
done

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
echo "STOPPED"
