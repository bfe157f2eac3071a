#!/usr/bin/env bash
# Installs every package the build, the tests and the window host need, from Debian's archive.
# Run as root; packages already present are skipped, so a second run costs nothing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  nlohmann-json3-dev libtomlplusplus-dev libcli11-dev libicu-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
  libpng-dev libdeflate-dev
  libimgui-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  python3
  librsvg2-bin
  clang-14 libclang-rt-14-dev
  dpkg-dev file
  help2man lintian zsh bash-completion libedit-dev
  nodejs chromium
  emscripten node-acorn
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
fi
done

# The browser tests' packages come from npm. A Node.js from elsewhere may carry its own npm, which
# Debian's would replace (or conflict with): ask for Debian's only when there is none.
if ! command -v npm > /dev/null; then
  missing+=(npm)
fi

# Dear ImGui's SDL_Renderer backend is built from the source libimgui-dev ships among its
# examples; machines that drop documentation files at install time lack it, so reinstall it then.
backend=/usr/share/doc/libimgui-dev/examples/backends/imgui_impl_sdlrenderer.cpp
if [ ${#missing[@]} -eq 0 ] && [ ! -f "$backend" ]; then
  missing+=(libimgui-dev)
fi

# The web build compiles its libraries from Debian's source packages (tools/web/third_party.sh):
# apt needs a deb-src entry, made from the machine's own Debian entry.
source_entry=/etc/apt/sources.list.d/beatvolt-src.sources
needs_sources=false
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package: libsdl2$'; then
  needs_sources=true
fi

if [ ${#missing[@]} -eq 0 ] && [ "$needs_sources" = false ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages: ${missing[*]}; run this script as root" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt=(apt-get -o DPkg::Lock::Timeout=600)
if [ "$needs_sources" = true ]; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # deb822: every stanza of binary packages again, for sources.
    sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$source_entry"
  elif [ -f /etc/apt/sources.list ]; then
    sed -n -e 's/^deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"${source_entry%.sources}.list"
  else
    echo "install-deps: no Debian sources entry found to make a deb-src entry from" >&2
    exit 1
  fi
fi
"${apt[@]}" update -qq
if [ ${#missing[@]} -gt 0 ]; then
  "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ ! -f "$backend" ]; then
  # Unpacked by hand past the documentation filter.
  scratch=$(mktemp -d)
  (cd "$scratch" && apt-get download -qq libimgui-dev && dpkg-deb -x ./*.deb unpacked)
  mkdir -p "$(dirname "$backend")"
  cp "$scratch"/unpacked"$backend" "$backend"
  rm -rf "$scratch"
fi
