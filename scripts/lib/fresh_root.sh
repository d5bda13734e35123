# A fresh Debian root in a folder, for trying the project as a new user on
# a new machine would. Sourced; needs root, debootstrap and chroot.
#
#   fresh_root_release_check RELEASE
#       Succeeds for the releases the project supports: bookworm (Debian
#       12, the default) and trixie (Debian 13); says so otherwise.
#   fresh_root_release_name RELEASE
#       Prints "Debian 12" or "Debian 13".
#   fresh_root_create DIR [RELEASE]
#       Makes a minimal Debian root of RELEASE (bookworm by default) in DIR
#       with debootstrap, from the Debian mirror this machine's apt uses,
#       and gives it apt sources for that release (updates and security
#       included) and this machine's name servers. DIR must not exist or be
#       empty. Services never start inside it.
#   fresh_root_mount DIR
#       Mounts what programs inside expect: /proc, /sys, /dev, /dev/pts,
#       a tmpfs /dev/shm and a tmpfs /tmp.
#   fresh_root_umount DIR
#       Ends every process whose root is DIR, then unmounts all of the
#       above. Safe to call again, or when nothing was mounted, so it can
#       stand in an EXIT trap. Returns non-zero if something stays mounted.
#   fresh_root_run DIR COMMAND [ARGUMENT...]
#       Runs COMMAND inside DIR as root in a login shell with a clean
#       environment (HOME=/root, a standard PATH, no LANG, no DISPLAY),
#       starting in /root; returns its exit status.
#   fresh_root_remove DIR
#       Unmounts, then deletes DIR without ever crossing into a mount.

fresh_root_mirror() {
  local uri
  uri=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources 2>/dev/null |
    grep -oE 'https?://[^ ]+/debian/?( |$)' | head -n1 | tr -d ' ')
  echo "${uri:-http://deb.debian.org/debian}"
}

# The releases a fresh root can be made of, and what the README calls them.
declare -A FRESH_ROOT_RELEASES=([bookworm]="Debian 12" [trixie]="Debian 13")

fresh_root_release_check() {
  [ -n "${FRESH_ROOT_RELEASES[${1:-}]:-}" ] && return 0
  echo "unknown release '${1:-}': choose one of ${!FRESH_ROOT_RELEASES[*]}" >&2
  return 1
}

fresh_root_release_name() {
  echo "${FRESH_ROOT_RELEASES[$1]}"
}

fresh_root_create() {
  local dir=$1 release=${2:-bookworm}
  local mirror
  fresh_root_release_check "$release" || return 1
  mirror=$(fresh_root_mirror)
  mkdir -p "$dir"
  debootstrap --variant=minbase "$release" "$dir" "$mirror" >"$dir.debootstrap.log" 2>&1 || {
    tail -n 20 "$dir.debootstrap.log"
    return 1
  }
  # The same suites as here, so apt inside finds the same versions.
  rm -f "$dir/etc/apt/sources.list"
  cat >"$dir/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $mirror
Suites: $release $release-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: ${mirror%/debian*}/debian-security
Suites: $release-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  cp -L /etc/resolv.conf "$dir/etc/resolv.conf"
  # A package's maintainer script must not start a daemon that would
  # outlive the check and hold its mounts.
  printf '#!/bin/sh\nexit 101\n' >"$dir/usr/sbin/policy-rc.d"
  chmod 755 "$dir/usr/sbin/policy-rc.d"
}

fresh_root_mount() {
  local dir
  dir=$(realpath "$1")
  mountpoint -q "$dir/proc" || mount -t proc proc "$dir/proc" || return 1
  mountpoint -q "$dir/sys" || mount -t sysfs sysfs "$dir/sys" || return 1
  mountpoint -q "$dir/dev" || mount --bind /dev "$dir/dev" || return 1
  mountpoint -q "$dir/dev/pts" || mount --bind /dev/pts "$dir/dev/pts" || return 1
  mountpoint -q "$dir/dev/shm" || mount -t tmpfs -o mode=1777 shm "$dir/dev/shm" || return 1
  mountpoint -q "$dir/tmp" || mount -t tmpfs -o mode=1777 tmp "$dir/tmp" || return 1
}

# The mounts under DIR, deepest first.
fresh_root_mounts() {
  awk -v root="$1" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/self/mounts |
    sort -r
}

fresh_root_umount() {
  local dir
  dir=$(realpath -m "$1")
  [ -d "$dir" ] || return 0
  # Whatever still runs inside (a sound server, a wineserver) holds mounts.
  local link pid pids=()
  for link in /proc/[0-9]*/root; do
    [ "$(readlink "$link" 2>/dev/null)" = "$dir" ] || continue
    pid=${link#/proc/}
    pids+=("${pid%/root}")
  done
  if [ ${#pids[@]} -gt 0 ]; then
    kill -TERM "${pids[@]}" 2>/dev/null
    sleep 1
    kill -KILL "${pids[@]}" 2>/dev/null
  fi
  local mount
  while read -r mount; do
    [ -n "$mount" ] || continue
    umount "$mount" 2>/dev/null || umount -l "$mount"
  done < <(fresh_root_mounts "$dir")
  [ -z "$(fresh_root_mounts "$dir")" ]
}

fresh_root_run() {
  local dir=$1
  shift
  local command
  command=$(printf '%q ' "$@")
  chroot "$dir" /usr/bin/env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash --login -c "cd /root && $command"
}

fresh_root_remove() {
  local dir=$1
  [ -e "$dir" ] || return 0
  fresh_root_umount "$dir" || {
    echo "still mounted under $dir; not removing it"
    return 1
  }
  rm -rf --one-file-system "$dir" "$dir.debootstrap.log"
}
