#!/usr/bin/env bash
# Runs every command of the README's chapter "Setting up the server", in order, on a throw-away
# cluster: the office's values on the chapter's first line are replaced by this check's own (a
# cluster name and a free port of its own, this machine as the server, a temporary folder for the
# desk's home and the dumps). Then a desk's connection through the network and through the local
# socket is tried with the password file, and the cluster is removed. Needs Debian's postgresql
# package, the built program (build/Drivana/drivana) and root or sudo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${DRIVANA_PROGRAM:-$root/build/Drivana/drivana}
if [ ! -x "$program" ]; then
  echo "no program at $program (cmake --build build first)" >&2
  exit 1
fi
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
version=$(find /usr/lib/postgresql -mindepth 1 -maxdepth 1 -printf '%f\n' | sort -V | tail -1)
cluster=proba$$
port=$((5500 + RANDOM % 400))
password=proba-$RANDOM
work=$(mktemp -d /tmp/drivana-guide.XXXXXX)
chmod 755 "$work"
cleanup() {
  "${sudo[@]}" pg_dropcluster --stop "$version" "$cluster" 2>/dev/null || true
  "${sudo[@]}" rm -rf "$work"
}
trap cleanup EXIT

# The chapter's shell blocks, in order.
awk '/<!-- server-guide -->/ {on = 1; next}
     /<!-- \/server-guide -->/ {on = 0}
     on && /^```sh/ {block = 1; next}
     on && /^```/ {block = 0; next}
     block {print}' "$root/README.md" >"$work/guide.sh"
grep -q '^WERSJA=' "$work/guide.sh" || { echo "README: no server guide found" >&2; exit 1; }
# The office's values become this check's; the password is the one createuser is given.
sed -i "s|^WERSJA=.*|WERSJA=$version KLASTER=$cluster PORT=$port SIEC=127.0.0.1/32 SERWER=localhost KOPIE=$work/kopie|" \
  "$work/guide.sh"
sed -i "s|HASLO|$password|" "$work/guide.sh"

# The server's part (steps 1 to 5) as root, the desks' part (6, 7) as the operator would, the dump (8) as root.
server_part=$(sed -n '1,/createdb/p' "$work/guide.sh")
desk_part=$(sed -n '/createdb/,/--copy-database/p' "$work/guide.sh" | tail -n +2)
dump_part=$(sed -n '/--copy-database/,$p' "$work/guide.sh" | tail -n +2)
values=$(head -1 "$work/guide.sh")

echo "== server"
printf '%s\n%s\n' "$password" "$password" | "${sudo[@]}" bash -euxc "$server_part"

echo "== desk"
mkdir -p "$work/home" "$work/desk/build/Drivana"
ln -s "$program" "$work/desk/build/Drivana/drivana"
"$program" --init-database "$work/desk/build/Drivana/Baza" >/dev/null
(cd "$work/desk" && HOME="$work/home" QT_QPA_PLATFORM=offscreen bash -euxc "$values
$desk_part")

echo "== dump"
"${sudo[@]}" bash -euxc "$values
$dump_part"
ls "$work"/kopie/biuro-*.dump >/dev/null

echo "== checks"
# The desk's password file lets it in over the network and through the local socket; a wrong
# password does not.
for host in localhost /var/run/postgresql; do
  HOME="$work/home" psql "host=$host port=$port dbname=biuro user=drivana" -Atc "SELECT COUNT(*) FROM klient" >/dev/null
done
if PGPASSWORD=zle psql "host=localhost port=$port dbname=biuro user=drivana passfile=/dev/null" -c "SELECT 1" \
  >/dev/null 2>&1; then
  echo "a wrong password was let in" >&2
  exit 1
fi
echo "server guide: every command ran"
