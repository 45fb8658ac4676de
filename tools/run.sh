#!/bin/sh
# Sets up, builds and starts keyhoards on the sample list next to the program.
set -eu
cd "$(dirname "$0")/.."
sh tools/setup.sh
exec build/bin/keyhoards "$@"
