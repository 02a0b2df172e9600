# How each library becomes a static WebAssembly library in $stage. Sourced by scripts/web-deps, which
# sets $stage (the prefix being built), $work/src/<source package> (unpacked, Debian's patches
# applied) and $jobs, and runs each build_<package> in a shell of its own with its output in a log.
# No threads anywhere: the browser build runs on the page's one thread, and pthreads would need
# cross-origin isolation headers from whoever serves the page.

# -O2, except where -Oz was measured to shrink the linked wasm without slowing the library down
# (best of six runs under node): SQLite (390 KB less wasm, 115 KB less gzipped, same query time) and
# zlib (11 KB less, same speed within noise). At -Oz HarfBuzz shaped 4x slower, fmt 3.5x, FriBidi 20%,
# Vorbis decoding 12% and FreeType rendering 7%; SDL's size did not change.
web_opt() {
  case "$1" in
    sqlite3 | zlib) echo "-Oz" ;;
    *) echo "-O2" ;;
  esac
}

# emcmake cmake with what every library shares: Release, static, installed into the stage, and the
# stage searched first for what was built before.
cmake_build() {
  local name="$1" src="$2"
  shift 2
  local opt build="$work/build-$name"
  opt="$(web_opt "$name")"
  emcmake cmake -S "$src" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$opt -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="$opt -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_PREFIX_PATH="$stage" \
    -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$build" -j "$jobs"
  cmake --install "$build"
}

# Compiles C files straight into one archive, for libraries whose own build cannot run under emcc.
cc_archive() {
  local name="$1" archive="$2"
  shift 2
  local opt objdir="$work/obj-$name-$(basename "$archive" .a)"
  opt="$(web_opt "$name")"
  mkdir -p "$objdir"
  local cflags=() files=() arg
  for arg in "$@"; do
    if [[ $arg == -* ]]; then cflags+=("$arg"); else files+=("$arg"); fi
  done
  printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} sh -c \
    'f="$1"; shift; emcc "$@" -c "$f" -o "$0/$(basename "$f" .c).o"' "$objdir" {} $opt -DNDEBUG "${cflags[@]}"
  rm -f "$stage/lib/$archive"
  emar rcs "$stage/lib/$archive" "$objdir"/*.o
}

build_zlib() {
  # zlib's CMake build wants a file the Debian tarball leaves out, and its configure script does not
  # know emcc: the library is its C files and the header that configure would write.
  local s="$work/src/zlib"
  cc_archive zlib libz.a -DHAVE_UNISTD_H -DHAVE_STDARG_H -I"$s" \
    "$s"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
  sed '/^#ifdef HAVE_UNISTD_H.* may be/s/def HAVE_UNISTD_H\(.*\) may be/ 1\1 was/' "$s/zconf.h" >"$stage/include/zconf.h"
  cp "$s/zlib.h" "$stage/include/"
}

build_libogg() {
  # Ogg's type-size checks run test programs, which emcc's output cannot be: the types are the
  # fixed-width ones wasm32 has.
  local s="$work/src/libogg"
  mkdir -p "$stage/include/ogg"
  sed -e 's/@INCLUDE_INTTYPES_H@/1/; s/@INCLUDE_STDINT_H@/1/; s/@INCLUDE_SYS_TYPES_H@/1/' \
    -e 's/@SIZE16@/int16_t/; s/@USIZE16@/uint16_t/; s/@SIZE32@/int32_t/; s/@USIZE32@/uint32_t/' \
    -e 's/@SIZE64@/int64_t/; s/@USIZE64@/uint64_t/' \
    "$s/include/ogg/config_types.h.in" >"$stage/include/ogg/config_types.h"
  cp "$s/include/ogg/ogg.h" "$s/include/ogg/os_types.h" "$stage/include/ogg/"
  cc_archive libogg libogg.a -I"$stage/include" "$s/src/bitwise.c" "$s/src/framing.c"
}

build_libvorbis() {
  # The three libraries of Vorbis' own CMake list, compiled directly so they find the Ogg above
  # without its CMake package files. The encoder is only for the smoke program's test sound.
  local s="$work/src/libvorbis" l="$work/src/libvorbis/lib"
  local flags=(-I"$s/include" -I"$l" -I"$stage/include")
  cc_archive libvorbis libvorbis.a "${flags[@]}" \
    "$l"/{mdct,smallft,block,envelope,window,lsp,lpc,analysis,synthesis,psy,info,floor1,floor0,res0,mapping0,registry,codebook,sharedbook,lookup,bitrate}.c
  cc_archive libvorbis libvorbisfile.a "${flags[@]}" "$l/vorbisfile.c"
  cc_archive libvorbis libvorbisenc.a "${flags[@]}" "$l/vorbisenc.c"
  mkdir -p "$stage/include/vorbis"
  cp "$s"/include/vorbis/{codec.h,vorbisfile.h,vorbisenc.h} "$stage/include/vorbis/"
}

build_sqlite3() {
  # The amalgamation is made by SQLite's own tools, natively; only the one C file goes through emcc.
  # No threads, and no extension loading (a page has no shared libraries to load).
  local s="$work/src/sqlite3" b="$work/build-sqlite3"
  mkdir -p "$b"
  (cd "$b" && "$s/configure" --disable-tcl --disable-load-extension --disable-threadsafe && make sqlite3.c)
  cc_archive sqlite3 libsqlite3.a -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -I"$b" "$b/sqlite3.c"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$stage/include/"
}

build_freetype() {
  # zlib for compressed fonts; no PNG, bzip2 or Brotli, and no HarfBuzz, which is built on top of
  # this FreeType.
  cmake_build freetype "$work/src/freetype" \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$stage/lib/libz.a" -DZLIB_INCLUDE_DIR="$stage/include"
}

build_harfbuzz() {
  # With FreeType, without glib, ICU, cairo or graphite; the subsetter is left out (fonts are
  # subset when the page is made, not in it).
  cmake_build harfbuzz "$work/src/harfbuzz" \
    -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GRAPHITE2=OFF \
    -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_INTROSPECTION=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_SUBSET=OFF \
    -DFREETYPE_LIBRARY="$stage/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIR_ft2build="$stage/include/freetype2" \
    -DFREETYPE_INCLUDE_DIR_freetype2="$stage/include/freetype2" \
    -DCMAKE_REQUIRED_LIBRARIES="$stage/lib/libz.a"
}

build_fribidi() {
  # Its config.sub predates emscripten; autotools-dev's knows it. Only the library is built: the
  # tables come generated in the tarball, and the command-line tool and tests are not needed.
  local s="$work/src/fribidi" b="$work/build-fribidi"
  cp /usr/share/misc/config.sub /usr/share/misc/config.guess "$s/"
  mkdir -p "$b"
  (cd "$b" && emconfigure "$s/configure" --host=wasm32-unknown-emscripten --prefix="$stage" \
    --enable-static --disable-shared --disable-dependency-tracking CFLAGS="$(web_opt fribidi) -DNDEBUG")
  make -C "$b/lib" -j "$jobs"
  make -C "$b/lib" install
  rm -f "$stage"/lib/*.la
}

build_fmtlib() {
  cmake_build fmtlib "$work/src/fmtlib" -DFMT_TEST=OFF -DFMT_DOC=OFF -DFMT_FUZZ=OFF -DFMT_INSTALL=ON
}

build_libsdl2() {
  # What SDL's CMake picks for emscripten (its WebGL video and Web Audio backends), static, without
  # threads and without its test programs.
  cmake_build libsdl2 "$work/src/libsdl2" \
    -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_TEST=OFF \
    -DSDL2_DISABLE_UNINSTALL=ON
}

build_libsdl2-mixer() {
  # Ogg Vorbis through libvorbisfile, linked in rather than loaded at run time, and WAV; every other
  # decoder and the external music player are off.
  cmake_build libsdl2-mixer "$work/src/libsdl2-mixer" \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
    -Dvorbisfile_LIBRARY="$stage/lib/libvorbisfile.a" -Dvorbisfile_INCLUDE_PATH="$stage/include" \
    -Dvorbisfile_LINK_LIBRARIES="$stage/lib/libvorbis.a;$stage/lib/libogg.a" \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2_DIR="$stage/lib/cmake/SDL2"
}
