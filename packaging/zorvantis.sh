#!/bin/sh
# zorvantis -- starts the installed game from the player's own folder.
#
# The game reads gfx/, shaders/ and sfx/ from the folder it runs in and writes
# its log, __LOG.txt, there. The installed files stay read-only: the game runs
# in $XDG_DATA_HOME/zorvantis (~/.local/share/zorvantis), made on first start,
# which holds links to the installed data and the log.
set -eu
here=$(dirname "$(readlink -f "$0")")
data=$(cd "$here/@ZV_DATA_FROM_BIN@" && pwd)
user="${XDG_DATA_HOME:-${HOME:?no HOME to keep the game in}/.local/share}/zorvantis"
mkdir -p "$user"
for d in gfx shaders sfx; do
  # A link left by an earlier install is renewed; a real folder of the player's own is left alone.
  if [ -L "$user/$d" ] || [ ! -e "$user/$d" ]; then ln -sfn "$data/$d" "$user/$d"; fi
done
cd "$user"
exec "$here/zorvantis-game"
