#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser build's toolchain and libraries.
#
#   scripts/web-deps.sh            installs what is missing, builds the libraries if needed and
#                                  prints the prefix they are in (the last line of its output)
#   scripts/web-deps.sh --env      prints the environment every emcc/em++/emcmake call needs,
#                                  as shell assignments (for `eval`)
#
# The libraries (SDL2 and its ttf/image/mixer companions, freetype, zlib, Box2D, SQLite, Crypto++,
# fmt, and nlohmann-json's headers) are built from Debian's own source packages with emscripten,
# static, into a prefix under ${XDG_CACHE_HOME:-$HOME/.cache}/tovelin/web-deps/<key>. The key is a
# hash of the source versions, of this script and of the compiler, so a second run, or a fresh
# checkout on the same machine, finds them built and does nothing. Sources come through an apt
# configuration of our own: the system's package lists are never touched.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/tovelin"
deps_root="$cache_root/web-deps"
jobs="${JOBS:-6}"
[ "$jobs" -le 8 ] 2>/dev/null || jobs=8

log() { echo "web-deps: $*" >&2; }

# ---- the toolchain, from Debian
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing ${missing[*]}"
  local sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q >&2
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
}

# Node itself may come from elsewhere (a newer one on PATH serves as well); npm is needed by the
# browser tests only.
tool_packages=(emscripten chromium dpkg-dev cmake ninja-build pkg-config gzip python3 librsvg2-bin
  nlohmann-json3-dev fonts-comfortaa)
command -v node >/dev/null || tool_packages+=(nodejs)
command -v npm >/dev/null || tool_packages+=(npm)

# Emscripten's own cache must be writable (it adds library variants it lacks); Debian's is
# read-only, so a copy is kept beside the libraries, made once.
emcache="$cache_root/emcache"
node_path="/usr/share/nodejs:/usr/lib/nodejs"
# Debian's emscripten runs on Debian's Python: a python3 found first on PATH (a version manager's
# shim) would start slower on every call, and SDL's configure makes hundreds.
em_python=/usr/bin/python3
print_env() {
  printf 'export EM_CACHE=%q EM_FROZEN_CACHE= NODE_PATH=%q EMSDK_PYTHON=%q\n' "$emcache" "$node_path" "$em_python"
}
if [ "${1:-}" = --env ]; then
  print_env
  exit 0
fi

install_missing "${tool_packages[@]}"
if [ ! -f "$emcache/.tovelin-copied" ]; then
  log "copying emscripten's cache to $emcache"
  rm -rf "$emcache"
  mkdir -p "$emcache"
  cp -a /usr/share/emscripten/cache/. "$emcache/"
  touch "$emcache/.tovelin-copied"
fi
eval "$(print_env)"

# ---- the private apt configuration: deb-src lines made from the system's own sources
sources=(libsdl2 libsdl2-ttf freetype libsdl2-image libsdl2-mixer box2d sqlite3 libcrypto++ fmtlib zlib)
apt_dir="$deps_root/apt"
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
{
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed -e 's/^Types:.*/Types: deb-src/' "$f" && echo
  done
} >"$apt_dir/parts/src.sources.new"
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$apt_dir/parts/src.list"
fi
mv "$apt_dir/parts/src.sources.new" "$apt_dir/parts/src.sources"
cat >"$apt_dir/apt.conf" <<EOF
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$apt_dir/parts";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
Dir::State::status "/var/lib/dpkg/status";
EOF
export APT_CONFIG="$apt_dir/apt.conf"
# The lists are read again once a day at most: a rebuild needs no network.
if [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 -print -quit)" ]; then
  log "reading the source package lists"
  apt-get update -q >&2
fi

declare -A version
for s in "${sources[@]}"; do
  v="$(apt-cache showsrc --only-source "$s" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n1)"
  [ -n "$v" ] || { log "no source package $s in the lists"; exit 1; }
  version[$s]="$v"
done
# The recipe is this script from its builds on: a change above them (how the tools are found)
# builds nothing again.
key="$( {
  for s in "${sources[@]}"; do echo "$s ${version[$s]}"; done
  sed -n '/^# ---- the builds/,$p' "$here/web-deps.sh" | sha256sum | cut -d' ' -f1
  emcc --version 2>/dev/null | sed -n 1p
} | sha256sum | cut -c1-16)"
out="$deps_root/$key"
P="$out/prefix"
if [ -f "$out/done" ]; then
  echo "$P"
  exit 0
fi

# ---- the builds
# A run cut short picks up where it stopped: each library that finished has a stamp, and a
# library's build folder keeps what its configure found (SDL2's configure is most of the time).
log "building the libraries into $P (a few minutes, once)"
mkdir -p "$out/src" "$out/build" "$out/logs" "$out/stamps" "$P/lib/pkgconfig" "$P/include"
if [ ! -f "$out/stamps/sources" ]; then
  (
    cd "$out/src"
    find . -mindepth 1 -maxdepth 1 -exec rm -rf {} +
    apt-get source -q --download-only $(for s in "${sources[@]}"; do echo "$s=${version[$s]}"; done) >&2
    for dsc in *.dsc; do
      dpkg-source --no-check -x "$dsc" >/dev/null
    done
  )
  touch "$out/stamps/sources"
fi
# dpkg-source unpacks a package into <name>-<version without epoch and Debian revision>.
srcdir() {
  local v="${version[$1]#*:}"
  echo "$out/src/$1-${v%-*}"
}

cmake_dep() { # name source-dir cmake-options...
  local name="$1" src="$2"
  shift 2
  emcmake cmake -S "$src" -B "$out/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$P" -DCMAKE_FIND_ROOT_PATH="$P" -DCMAKE_PREFIX_PATH="$P" \
    -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$out/build/$name" -j "$jobs"
  cmake --install "$out/build/$name"
}

# A source package's upstream version: no epoch, no Debian revision, no repack suffix.
upstream() {
  local v="${version[$1]#*:}"
  v="${v%-*}"
  echo "${v%%[+.]dfsg*}"
}

write_pc() { # name description version requires libs
  cat >"$P/lib/pkgconfig/$1.pc" <<EOF
prefix=$P
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $2
Version: $3
Requires: $4
Libs: -L\${libdir} $5
Cflags: -I\${includedir} -I\${includedir}/SDL2
EOF
}

build_zlib() {
  # Debian's zlib tarball leaves out files its CMake list needs: the library is 15 C files.
  local src b=$out/build/zlib
  src="$(srcdir zlib)"
  mkdir -p "$b"
  cp "$src/zconf.h.in" "$b/zconf.h"
  local objs=() f
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -I"$b" -c "$src/$f.c" -o "$b/$f.o"
    objs+=("$b/$f.o")
  done
  emar rcs "$P/lib/libz.a" "${objs[@]}"
  cp "$b/zconf.h" "$src/zlib.h" "$P/include/"
  write_pc zlib "zlib compression library" "$(upstream zlib)" "" "-lz"
}

build_sdl2() {
  # SDL's configure asks about some 300 C library functions; linked, each check is a whole
  # emscripten link (seconds each). Compiled only, a check still finds what the headers declare,
  # which for emscripten's libc is what it has.
  # A library check must link to mean anything: the one that matters is answered here (the
  # iconv functions are in emscripten's libc; there is no libiconv).
  cmake_dep sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY -DHAVE_LIBICONV=0
}

build_freetype() {
  cmake_dep freetype "$(srcdir freetype)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$P/lib/libz.a" -DZLIB_INCLUDE_DIR="$P/include"
}

build_ttf() {
  cmake_dep ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2_DIR="$P/lib/cmake/SDL2" -DFREETYPE_LIBRARY="$P/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$P/include/freetype2"
  write_pc SDL2_ttf "TrueType fonts for SDL2" 2.20.1 "sdl2 freetype2" "-lSDL2_ttf"
}

build_image() {
  cmake_dep image "$(srcdir libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2_DIR="$P/lib/cmake/SDL2"
  write_pc SDL2_image "Image loading for SDL2" 2.6.3 "sdl2" "-lSDL2_image"
}

build_mixer() {
  cmake_dep mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_VENDORED=OFF -DSDL2_DIR="$P/lib/cmake/SDL2"
  write_pc SDL2_mixer "Sound mixing for SDL2" 2.6.2 "sdl2" "-lSDL2_mixer"
}

build_box2d() {
  cmake_dep box2d "$(srcdir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}

build_fmt() {
  cmake_dep fmt "$(srcdir fmtlib)" -DFMT_TEST=OFF -DFMT_DOC=OFF -DCMAKE_CXX_FLAGS=-fexceptions
}

build_sqlite() {
  # The amalgamation is generated by the source tree's own tools, built for this machine.
  local src b=$out/build/sqlite
  src="$(srcdir sqlite3)"
  mkdir -p "$b"
  (cd "$b" && "$src/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
  emcc -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 -c "$b/sqlite3.c" -o "$b/sqlite3.o"
  emar rcs "$P/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$P/include/"
  write_pc sqlite3 "SQL database engine" "$(upstream sqlite3)" "" "-lsqlite3"
}

build_cryptopp() {
  local src
  src="$(srcdir libcrypto++)"
  (cd "$src" && emmake make -f GNUmakefile-cross -j "$jobs" static \
    CXXFLAGS="-O2 -DNDEBUG -fexceptions -DCRYPTOPP_DISABLE_ASM")
  mkdir -p "$P/include/cryptopp"
  cp "$src"/*.h "$P/include/cryptopp/"
  cp "$src/libcryptopp.a" "$P/lib/libcrypto++.a"
  write_pc libcrypto++ "Crypto++ class library" "$(upstream libcrypto++)" "" "-lcrypto++"
  sed -i 's|^Cflags: .*|Cflags: -I${includedir}|' "$P/lib/pkgconfig/libcrypto++.pc"
}

build_json() {
  # Header only: Debian's installed headers and CMake package, as they are.
  mkdir -p "$P/share/cmake"
  cp -r /usr/include/nlohmann "$P/include/"
  cp -r /usr/share/cmake/nlohmann_json "$P/share/cmake/"
}

# One library's build, its output to a log that is shown when it fails.
step() {
  local name="$1"
  [ -f "$out/stamps/$name" ] && return 0
  if "build_$name" >"$out/logs/$name.log" 2>&1; then
    touch "$out/stamps/$name"
    log "  $name built"
  else
    log "  $name FAILED; the end of $out/logs/$name.log:"
    tail -n 40 "$out/logs/$name.log" >&2
    return 1
  fi
}

# SDL2's configure takes most of the time: the rest is built beside it, and what needs SDL2 or
# zlib after them.
pids=()
step sdl2 & pids+=($!)
(step zlib && step freetype) & pids+=($!)
step sqlite & pids+=($!)
step cryptopp & pids+=($!)
(step box2d && step fmt && step json) & pids+=($!)
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ $failed -eq 0 ] || exit 1
pids=()
step ttf & pids+=($!)
step image & pids+=($!)
step mixer & pids+=($!)
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ $failed -eq 0 ] || exit 1

for s in "${sources[@]}"; do echo "$s ${version[$s]}"; done >"$out/versions"
rm -rf "$out/src" "$out/build" "$out/stamps"
touch "$out/done"
log "libraries ready"
echo "$P"
