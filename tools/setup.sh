#!/bin/sh
# Installs what the build needs (Debian, as root), then configures and builds.
set -eu
cd "$(dirname "$0")/.."

need=""
for pkg in cmake g++ make qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev libgtest-dev libbenchmark-dev qt6-translations-l10n fonts-dejavu-core \
           dpkg-dev file appstream desktop-file-utils acl attr fuse3 fusefat dosfstools lintian groff-base man-db \
           xvfb openbox x11-utils x11-xkb-utils libxtst-dev libx11-dev syncthing; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || need="$need $pkg"
done
if [ -n "$need" ]; then
  if [ "$(id -u)" = 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q $need
  else
    echo "missing packages:$need (run as root to install them)" >&2
    exit 1
  fi
fi

# ccache, where installed, only speeds up rebuilds; nothing needs it.
launcher=""
if command -v ccache >/dev/null 2>&1; then
  launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
  # Paths below the checkout count as relative, so another clone hits the cache.
  export CCACHE_BASEDIR="$(pwd)"
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $launcher >/dev/null
cmake --build build --parallel "$(nproc)"
