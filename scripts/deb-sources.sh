# Sourced by scripts/web-deps.sh, scripts/fuzz-deps.sh and scripts/fuzz.sh: the pinned Debian
# source packages of the libraries built from source, and how they are fetched
# and unpacked into a cache both scripts share. The caller sets SRC (unpacked
# sources), APT (apt's lists and downloads, kept apart from the system's) and
# defines log().

# Debian source package, version and build step (in scripts/web-deps.sh) of
# each library (bookworm and its updates; a fourth field names another suite
# of the same archive to take the source from, for a package whose bookworm
# source the archive no longer serves).
PINS=(
  "libsdl2 2.26.5+dfsg-1 build_sdl2"
  "bullet 3.24+dfsg-2 build_bullet"
  "sqlite3 3.40.1-2+deb12u2 build_sqlite"
  "freetype 2.12.1+dfsg-5+deb12u4 build_freetype"
  "utf8proc 2.8.0-1 build_utf8proc"
  "openssl 3.0.20-1~deb12u2 build_openssl"
  "libvorbis 1.3.7-1 build_vorbis"
  "libunibreak 6.1-3 build_unibreak trixie"
)
# Sources that another library's build step compiles (libvorbis's takes libogg).
SOURCES_ONLY=("libogg 1.3.5-3")

# apt-get with a source list of our own: deb-src lines for the suites this
# machine installs from, so the system's own lists stay as they are.
apt_src() {
  apt-get -o Dir::Etc::SourceParts="$APT/parts" -o Dir::Etc::SourceList=/dev/null \
    -o Dir::State::Lists="$APT/lists" -o Dir::Cache="$APT/cache" "$@"
}

# The other suites the pins name, once each.
extra_suites() {
  local p suite
  for p in "${PINS[@]}"; do
    read -r _ _ _ suite <<<"$p"
    [ -n "$suite" ] && echo "$suite"
  done | sort -u
}

prepare_apt() {
  local extra; extra=$(extra_suites | tr '\n' ' ')
  local done_mark="$APT/lists${extra:+-${extra// /}}.done"
  [ -f "$done_mark" ] && return
  mkdir -p "$APT/parts" "$APT/lists/partial" "$APT/cache/archives/partial"
  local found=0 codename
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$f" > "$APT/parts/$(basename "$f")"
    # The archive that serves the release itself serves the other suites too.
    for suite in $extra; do
      awk -v codename="$codename" -v suite="$suite" '
        BEGIN { RS = ""; ORS = "\n\n" }
        $0 ~ ("Suites:[^\n]*[ ]" codename "([ \n]|$)") {
          sub(/Types:[^\n]*/, "Types: deb-src"); sub(/Suites:[^\n]*/, "Suites: " suite); print
        }' "$f" > "$APT/parts/$suite-$(basename "$f")"
    done
    found=1
  done
  if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$APT/parts/web-src.list"
    found=1
  fi
  [ "$found" = 1 ] || { log "no apt sources found under /etc/apt"; exit 1; }
  log "reading the Debian source package lists"
  apt_src update -q >/dev/null
  touch "$done_mark"
}

# Fetches and unpacks one source package into $SRC/<pkg>; prints the folder.
# The pinned version when the archive still offers it, else the current one.
fetch() {
  local pkg="$1" version="$2" dir="$SRC/$1"
  if [ -f "$dir/.version" ] && [ "$(cat "$dir/.version")" = "$version" ]; then
    echo "$dir"
    return
  fi
  prepare_apt
  rm -rf "$dir" "$SRC/$pkg.dl"
  mkdir -p "$SRC/$pkg.dl"
  (
    cd "$SRC/$pkg.dl"
    if ! apt_src source -q --download-only "$pkg=$version" >/dev/null 2>&1; then
      log "$pkg $version is no longer offered; taking the archive's current version"
      apt_src source -q --download-only "$pkg" >/dev/null
    fi
    dpkg-source --no-check -x ./*.dsc "$dir" >/dev/null
  )
  rm -f "$SRC/$pkg"_*.orig*
  echo "$version" > "$dir/.version"
  rm -rf "$SRC/$pkg.dl"
  echo "$dir"
}
