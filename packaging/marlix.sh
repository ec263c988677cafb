#!/bin/sh
# Starts Marlix from its data folder: the program loads its glyphs from chars/ in the working
# directory. Settings still go where the program puts them (~/.marlix/ unless a marker says otherwise).
here=$(dirname "$(readlink -f "$0")")
cd "$here/../share/marlix" || exit 1
exec "$here/../lib/marlix/marlix" "$@"
