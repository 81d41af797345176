#!/usr/bin/env bash
# Installs what is missing, builds the game (release build) and starts it.
# Arguments are passed to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
tierfall_ensure_packages "${TIERFALL_GAME_PACKAGES[@]}"
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/app/tierfall "$@"
