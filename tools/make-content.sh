#!/bin/sh
# Regenerates everything under content/ that the tools make. Several of them patch the same
# files (the player template, the range scene), so they run in this order.
set -e
cd "$(dirname "$0")/.."
for tool in range/make_range.py weapons/make_weapons.py character/make_player.py player/make_body.py \
            hud/make_hud.py hunt/make_content.py range/make_props.py; do
    python3 "tools/$tool" >/dev/null
done
echo "content regenerated"
