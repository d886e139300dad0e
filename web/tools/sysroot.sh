# Builds the web sysroot: zlib, libpng, FreeType, SDL2 and its image, ttf and mixer libraries, pugixml,
# the CaDiCaL SAT solver and RapidJSON's headers; static, with threads, and only the parts the game uses
# (PNG pictures, font files, WAV and MP3 sounds).
# Sourced by scripts/web, which defines log, add_deb_src, source_of, source_version and fetch_source.

# Compiler flags of every library: the game runs its file work on a second thread.
web_cflags="-O2 -pthread"

# One library: configure SOURCE with emcmake and the given options, build, install into $prefix.
build_library() {
  local name="$1" source="$2"
  shift 2
  log "building $name"
  local dir="$sysroot_work/build/$name"
  rm -rf "$dir"
  emcmake cmake -S "$source" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$web_cflags" -DCMAKE_CXX_FLAGS="$web_cflags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$dir.log" 2>&1 ||
    { tail -40 "$dir.log" >&2; echo "scripts/web: configuring $name failed ($dir.log)" >&2; exit 1; }
  cmake --build "$dir" --parallel "$jobs" >>"$dir.log" 2>&1 &&
    cmake --install "$dir" >>"$dir.log" 2>&1 ||
    { tail -40 "$dir.log" >&2; echo "scripts/web: building $name failed ($dir.log)" >&2; exit 1; }
}

# zlib through its own configure (Debian's tree lacks files its CMake list names), in a copy of the tree.
build_zlib() {
  log "building zlib"
  local dir="$sysroot_work/build/zlib"
  rm -rf "$dir"
  cp -a "$1" "$dir"
  (cd "$dir" && CFLAGS="$web_cflags" emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j"$jobs" libz.a && emmake make install) >"$dir.log" 2>&1 ||
    { tail -40 "$dir.log" >&2; echo "scripts/web: building zlib failed ($dir.log)" >&2; exit 1; }
}

# CaDiCaL's library without its programs, compiled file by file as Debian does it (no build header: -DNBUILD),
# since its configure script runs what it compiles.
build_cadical() {
  log "building CaDiCaL"
  local dir="$sysroot_work/build/cadical" version
  version="$(cat "$1/VERSION")"
  rm -rf "$dir"
  mkdir -p "$dir" "$prefix/lib" "$prefix/include"
  find "$1/src" -maxdepth 1 -name '*.cpp' ! -name cadical.cpp ! -name mobical.cpp -print0 |
    xargs -0 -P "$jobs" -I{} sh -c 'em++ $0 -DNDEBUG -DNBUILD "-DVERSION=\"$1\"" -c "$2" -o "$3/$(basename "$2" .cpp).o"' \
      "$web_cflags" "$version" {} "$dir" >"$dir.log" 2>&1 &&
    emar rcs "$prefix/lib/libcadical.a" "$dir"/*.o >>"$dir.log" 2>&1 &&
    cp "$1/src/cadical.hpp" "$prefix/include/" ||
    { tail -40 "$dir.log" >&2; echo "scripts/web: building CaDiCaL failed ($dir.log)" >&2; exit 1; }
}

build_sysroot() {
  add_deb_src
  local key_text="" n v p
  declare -A src
  for p in "${dev_packages[@]}"; do
    read -r n v <<<"$(source_of "$p")"
    v="$(source_version "$n" "$v")"
    src[$p]="$(fetch_source "$n" "$v")"
    key_text+="$n=$v;"
  done
  key_text+="rapidjson-dev=$(dpkg-query -W -f='${Version}' rapidjson-dev);"
  key_text+="$(emcc --version | head -1);$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-64)"
  local key
  key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
  sysroot="$cache/sysroot-$key"
  export TAVLIN_WEB_SYSROOT="$sysroot"
  if [ -f "$sysroot/.complete" ]; then
    log "web sysroot up to date: $sysroot"
    return 0
  fi
  local started=$SECONDS
  sysroot_work="$cache/work-$key"
  # Installed where it stays (the libraries' CMake files name their folder); .complete marks it whole.
  prefix="$sysroot"
  rm -rf "$sysroot_work" "$sysroot"
  mkdir -p "$sysroot_work/build"

  build_zlib "${src[zlib1g-dev]}"
  build_library libpng "${src[libpng-dev]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DPNG_BUILD_ZLIB=OFF -DSKIP_INSTALL_PROGRAMS=ON
  build_library freetype "${src[libfreetype-dev]}" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  build_library SDL2 "${src[libsdl2-dev]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=ON -DSDL_THREADS=ON
  build_library SDL2_image "${src[libsdl2-image-dev]}" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON \
    -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
    -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF
  build_library SDL2_ttf "${src[libsdl2-ttf-dev]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF
  build_library SDL2_mixer "${src[libsdl2-mixer-dev]}" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_MP3=ON \
    -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON
  build_library pugixml "${src[libpugixml-dev]}" -DPUGIXML_BUILD_TESTS=OFF
  build_cadical "${src[libcadical-dev]}"
  # RapidJSON is headers only: the native build's own copy, in a folder of its own.
  mkdir -p "$prefix/include/rapidjson-headers"
  cp -a /usr/include/rapidjson "$prefix/include/rapidjson-headers/"

  rm -rf "$sysroot_work"
  touch "$sysroot/.complete"
  log "web sysroot built in $((SECONDS - started)) s: $sysroot"
}
