# Fetching Debian source packages, for the scripts that compile libraries
# from them (web-deps.sh, fuzz.sh). Sourced; the caller sets SRC (where each
# package is unpacked, one folder per package) and APT (apt's own lists and
# cache for the deb-src lines), and defines log().

# apt-get with a source list of our own: deb-src lines for the suites this
# machine installs from, so the system's own lists stay as they are.
apt_src() {
  apt-get -o Dir::Etc::SourceParts="$APT/parts" -o Dir::Etc::SourceList=/dev/null \
    -o Dir::State::Lists="$APT/lists" -o Dir::Cache="$APT/cache" "$@"
}

prepare_apt() {
  [ -f "$APT/lists.done" ] && return
  mkdir -p "$APT/parts" "$APT/lists/partial" "$APT/cache/archives/partial"
  local found=0
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$f" > "$APT/parts/$(basename "$f")"
    found=1
  done
  if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$APT/parts/web-src.list"
    found=1
  fi
  [ "$found" = 1 ] || { log "no apt sources found under /etc/apt"; exit 1; }
  log "reading the Debian source package lists"
  apt_src update -q >/dev/null
  touch "$APT/lists.done"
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
