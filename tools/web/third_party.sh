#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, FreeType, SDL2_ttf, SDL2_mixer, zlib, libpng,
# libdeflate) from Debian's source packages with emcmake, into DIR/{src,build,prefix}.
# A library whose stamp is in the prefix is kept: a second build rebuilds nothing.
# Usage: third_party.sh DIR [JOBS]
set -euo pipefail

root=$(realpath -m "${1:?usage: third_party.sh DIR [JOBS]}")
jobs=${2:-3}
src=$root/src
prefix=$root/prefix
mkdir -p "$src" "$root/build" "$prefix"
export NODE_PATH=/usr/share/nodejs

# Source package, version (the one Debian 12 ships), folder it unpacks to, and CMake options.
# SDL2 is built without threads: the web host runs everything on the browser's main loop.
libraries=(
  "zlib|1:1.2.13.dfsg-1|zlib-1.2.13.dfsg|sh: emconfigure ./configure --static --prefix=\"\$prefix\" && emmake make -j \"\$jobs\" libz.a && emmake make install"
  "libpng1.6|1.6.39-2+deb12u5|libpng1.6-1.6.39|-DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF"
  "libdeflate|1.14-1|libdeflate-1.14|sh: emmake make -j \"\$jobs\" libdeflate.a && install -D -m644 libdeflate.a \"\$prefix/lib/libdeflate.a\" && install -D -m644 libdeflate.h \"\$prefix/include/libdeflate.h\""
  "freetype|2.12.1+dfsg-5+deb12u4|freetype-2.12.1+dfsg|-DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON"
  "libsdl2|2.26.5+dfsg-1|libsdl2-2.26.5+dfsg|-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF"
  "libsdl2-ttf|2.20.1+dfsg-2|libsdl2-ttf-2.20.1+dfsg|-DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF"
  "libsdl2-mixer|2.6.2+dfsg-2|libsdl2-mixer-2.6.2+dfsg|-DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF"
)

only=${BEATVOLT_WEB_ONLY:-}
for entry in "${libraries[@]}"; do
  IFS='|' read -r package version folder options <<<"$entry"
  [ -n "$only" ] && [[ " $only " != *" $package "* ]] && continue
  stamp=$prefix/.built-$package-${version//:/_}
  [ -f "$stamp" ] && continue
  if [ ! -d "$src/$folder" ]; then
    echo "web libraries: fetching the source of $package $version"
    # A Debian update replaces the pinned revision in the archive; the archive's own revision of
    # the same upstream release unpacks to the same folder and builds the same way.
    (cd "$src" && { apt-get source -qq "$package=$version" || apt-get source -qq "$package"; } >/dev/null 2>&1) || true
    if [ ! -d "$src/$folder" ]; then
      echo "web libraries: 'apt-get source $package' gave no $folder; tools/install-deps.sh adds the deb-src entry it needs" >&2
      exit 1
    fi
  fi
  echo "web libraries: building $package (the first time takes minutes)"
  build=$root/build/$package
  log=$root/build/$package.log
  if [[ "$options" == "sh: "* ]]; then
    # Built by its own scripts in a copy of the source (zlib: Debian's source drops files its
    # CMake list names; libdeflate: a plain Makefile).
    if ! { rm -rf "$build" && cp -r "$src/$folder" "$build" && cd "$build" &&
           eval "${options#sh: }"; } >"$log" 2>&1; then
      tail -n 30 "$log" >&2
      echo "web libraries: building $package failed; the whole log is $log" >&2
      exit 1
    fi
    cd "$root"
    touch "$stamp"
    continue
  fi
  # shellcheck disable=SC2086 # the options are words
  if ! { emcmake cmake -S "$src/$folder" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
           -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
           -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0077=NEW $options &&
         cmake --build "$build" -j "$jobs" && cmake --install "$build"; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "web libraries: building $package failed; the whole log is $log" >&2
    exit 1
  fi
  touch "$stamp"
done
