#!/bin/sh
# Sets up, builds and runs every test; prints ctest's summary, fails on any failure.
set -eu
cd "$(dirname "$0")/.."
sh tools/setup.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j "$(nproc)"
