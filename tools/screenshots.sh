#!/bin/sh
# Grabs the README's screenshots from the real windows, drawn offscreen, into
# docs/. Usage: tools/screenshots.sh [build folder]
set -eu
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --build "$build" --target keyhoards_screenshots rowstamp_screenshot gui_csvimport_dialog gui_merge_dialog gui_dialogs_fit
# A copy of the sample list, so the windows cannot change the one in the source tree.
sample="$(mktemp -d)"
trap 'rm -rf "$sample"' EXIT
cp sample/* "$sample/"
QT_QPA_PLATFORM=offscreen "$build/tests/windows/keyhoards_screenshots" "$sample" docs
QT_QPA_PLATFORM=offscreen "$build/tests/rowstamp/rowstamp_screenshot" docs
# The CSV import dialog on the German Excel file its window test writes.
KEYHOARDS_SHOTS="$PWD/docs" QT_QPA_PLATFORM=offscreen "$build/tests/windows/imports/gui_csvimport_dialog" largerFontCutsNoText >/dev/null
# The same windows at the font DPI desktops set for large text, scaling off:
# nothing may be cut there.
mkdir -p docs/fontdpi144
QT_QPA_PLATFORM=offscreen QT_FONT_DPI=144 QT_ENABLE_HIGHDPI_SCALING=0 \
  "$build/tests/windows/keyhoards_screenshots" "$sample" docs/fontdpi144
# The merge dialog at that font on a 1280x720 screen, from its window test.
KEYHOARDS_SHOTS="$PWD/docs" QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/support/screen-1280x720.json" QT_FONT_DPI=144 QT_ENABLE_HIGHDPI_SCALING=0 \
  "$build/tests/windows/sync/gui_merge_dialog" decisionShowsAtOpeningAndNothingIsCut >/dev/null
# Every window and dialog on a 1280x720 screen at font DPI 144, as the test
# that they fit there sees them.
mkdir -p docs/screen1280x720
KEYHOARDS_SHOTS="$PWD/docs/screen1280x720" XDG_CONFIG_HOME="$sample/config" QT_FONT_DPI=144 QT_ENABLE_HIGHDPI_SCALING=0 \
  QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/support/screen-1280x720.json" \
  "$build/tests/windows/gui_dialogs_fit" >/dev/null || echo "gui_dialogs_fit: not every window fits" >&2
# The main window, its dialogs, a question and the CSV import dialog in English,
# at font DPI 144 on a 1280x720 screen.
mkdir -p docs/english144
english="KEYHOARDS_TEST_LANGUAGE=en QT_FONT_DPI=144 QT_ENABLE_HIGHDPI_SCALING=0"
env $english QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/support/screen-1280x720.json" \
  "$build/tests/windows/keyhoards_screenshots" "$sample" docs/english144
env $english KEYHOARDS_SHOTS="$PWD/docs/english144" QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/support/screen-1280x720.json" \
  "$build/tests/windows/imports/gui_csvimport_dialog" largerFontCutsNoText >/dev/null
