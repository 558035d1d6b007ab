#!/usr/bin/env bash
# A real Modrinth pack whose mods players fetch from the mod host itself. corvane-publish imports
# the .mrpack and publishes it signed with an offer of 9.9.9 and without --host-mods, so the mods
# stay off the owner's site; --check passes. A player's 1.0.0 updates itself to 9.9.9 and installs
# exactly the pack's client side, every mod from cdn.modrinth.com (here a stand-in nginx that the
# player's libcurl trusts and resolves as that host) and none from the owner's site. With the
# stand-in down, a republish with --host-mods lets a fresh player fall back on the owner's copies.
# Last, the sync times from the stand-in and from the owner's site are measured and logged.
# Usage: public_sources.sh PACKAGES_DIR LOADER_JAR PUBLISH_BINARY SECRET_KEY PUBLIC_KEY
# (PACKAGES_DIR as release_packages.sh leaves it)
#
# The script runs in a mount and a network namespace of its own: there /etc/hosts names
# cdn.modrinth.com as 127.0.0.1, /etc/ssl/certs holds the test authority too, and port 443 is free
# for the stand-in. The machine's files stay untouched. That needs root.
if [[ -z "${E2E_SOURCES_IN_NAMESPACES:-}" ]]; then
    if [[ $(id -u) -ne 0 ]] || ! unshare -m -n true 2>/dev/null; then
        echo "public_sources.sh needs root for private mount and network namespaces; skipped" >&2
        exit 77
    fi
    exec unshare -m -n env E2E_SOURCES_IN_NAMESPACES=1 \
        bash -c 'ip link set lo up && exec bash "$0" "$@"' "$0" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
packages=$(readlink -f "$1")
publish=$(readlink -f "$3")
secret_key=$(readlink -f "$4")
public_key=$(readlink -f "$5")
e2e_init "$publish" "$2" # the program under test comes from the packages
new_package="$packages/signed/Corvane-9.9.9-linux-x86_64.tar.gz"
old_package="$packages/signed/Corvane-1.0.0-linux-x86_64.tar.gz"
for package in "$new_package" "$old_package"; do
    [[ -f "$package" ]] || e2e_fail "no release package $package (release_packages.sh)"
done
command -v openssl >/dev/null || e2e_fail "openssl is not installed (scripts/install-deps)"
readonly mod_host=cdn.modrinth.com
# The owner's download cache, apart from the real one: the first import fetches every file.
export XDG_CACHE_HOME="$E2E_WORK/owner-cache"

# --- the mod host's name and certificate -------------------------------------------------------

pki="$E2E_WORK/pki"
mkdir -p "$pki"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$pki/ca.key" -out "$pki/ca.pem" -days 2 \
    -subj "/CN=Corvane Test Authority" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null || e2e_fail "could not make the test CA"
openssl req -newkey rsa:2048 -nodes -keyout "$pki/host.key" -out "$pki/host.csr" -subj "/CN=$mod_host" \
    2>/dev/null || e2e_fail "could not make a key for $mod_host"
printf 'subjectAltName=DNS:%s\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n' \
    "$mod_host" >"$pki/host.ext"
openssl x509 -req -in "$pki/host.csr" -CA "$pki/ca.pem" -CAkey "$pki/ca.key" -CAcreateserial -days 2 \
    -extfile "$pki/host.ext" -out "$pki/host.pem" 2>/dev/null ||
    e2e_fail "could not sign a certificate for $mod_host"

# libcurl reads the bundle file first and the hashed folder after it: the authority goes into both.
cp -a /etc/ssl/certs "$E2E_WORK/certs"
cp "$pki/ca.pem" "$E2E_WORK/certs/corvane-test-authority.pem"
if [[ -f "$E2E_WORK/certs/ca-certificates.crt" ]]; then
    bundle="$E2E_WORK/certs/ca-certificates.crt"
    # A link into /usr/share would change the machine's file: a copy of it is written instead.
    cat "$bundle" "$pki/ca.pem" >"$E2E_WORK/bundle.crt"
    rm -f "$bundle"
    mv "$E2E_WORK/bundle.crt" "$bundle"
fi
openssl rehash "$E2E_WORK/certs" 2>/dev/null || e2e_fail "openssl rehash failed"
mount --bind "$E2E_WORK/certs" /etc/ssl/certs || e2e_fail "could not bind-mount the certificate folder"
{ cat /etc/hosts; printf '127.0.0.1 %s\n' "$mod_host"; } >"$E2E_WORK/hosts"
mount --bind "$E2E_WORK/hosts" /etc/hosts || e2e_fail "could not bind-mount /etc/hosts"
[[ "$(getent ahosts "$mod_host" | awk 'NR == 1 { print $1 }')" == 127.0.0.1 ]] ||
    e2e_fail "$mod_host does not resolve to 127.0.0.1"
openssl verify -CApath /etc/ssl/certs "$pki/host.pem" >/dev/null ||
    e2e_fail "the test CA is not trusted through /etc/ssl/certs"

# --- the pack ----------------------------------------------------------------------------------

# Entries of a real modrinth.index.json (FelixBand/QOLModpack, as in tst_packimport): their paths
# and download addresses as published. The jars are stand-ins of a few hundred kilobytes, whose
# sha1, sha512 and fileSize the index gives instead of the real ones; "env" is added as the format
# gives it (that pack lists none), lithium server-only. Columns: path, address path, client, server.
entries=(
    "mods/fabric-api-0.147.0+26.1.2.jar|/data/P7dR8mSH/versions/dZsorAUN/fabric-api-0.147.0%2B26.1.2.jar|required|required"
    "mods/lithium-fabric-0.24.2+mc26.1.2.jar|/data/gvQqBUqZ/versions/R7MxYvuW/lithium-fabric-0.24.2%2Bmc26.1.2.jar|unsupported|required"
    "mods/iris-fabric-1.10.9+mc26.1.1.jar|/data/YL57xq9U/versions/MwcLS51S/iris-fabric-1.10.9%2Bmc26.1.1.jar|required|unsupported"
    "mods/modmenu-18.0.0-alpha.8.jar|/data/mOgUt4GM/versions/jvjwXH6l/modmenu-18.0.0-alpha.8.jar|optional|unsupported"
    "shaderpacks/photon_v1.3.zip|/data/lLqFfGNs/versions/VFSm0NBn/photon_v1.3.zip|optional|unsupported"
)
client_mods=("fabric-api-0.147.0+26.1.2.jar" "iris-fabric-1.10.9+mc26.1.1.jar" "modmenu-18.0.0-alpha.8.jar")
urldecode() { python3 -c 'import sys, urllib.parse; print(urllib.parse.unquote(sys.argv[1]))' "$1"; }
# The stand-in host's files, under the addresses' decoded paths, as nginx looks them up.
cdn="$E2E_WORK/cdn"
mkdir -p "$cdn/root"
for entry in "${entries[@]}"; do
    IFS='|' read -r path address _ _ <<<"$entry"
    file="$cdn/root$(urldecode "$address")"
    mkdir -p "$(dirname "$file")"
    { printf 'stand-in for %s\n' "$path"; head -c $((200000 + RANDOM)) /dev/urandom; } >"$file"
done
cdn_file() { printf '%s%s\n' "$cdn/root" "$(urldecode "$1")"; } # the stand-in's file for an address path

pack_dir="$E2E_WORK/pack"
mkdir -p "$pack_dir/overrides/config" "$pack_dir/client-overrides/config" "$pack_dir/server-overrides/config"
printf '{"quality":"shared"}\n' >"$pack_dir/overrides/config/sodium-options.json"
printf 'fov:0.5\n' >"$pack_dir/overrides/options.txt"
printf '{"quality":"client"}\n' >"$pack_dir/client-overrides/config/sodium-options.json"
printf 'motd=server only\n' >"$pack_dir/server-overrides/server.properties"
printf 'server = true\n' >"$pack_dir/server-overrides/config/lithium.properties"
python3 - "$pack_dir" "$cdn/root" "https://$mod_host" "${entries[@]}" <<'PY' || e2e_fail "could not write the pack"
import hashlib, json, os, sys, urllib.parse, zipfile
pack_dir, cdn_root, host, rows = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
files = []
for row in rows:
    path, address, client, server = row.split("|")
    with open(cdn_root + urllib.parse.unquote(address), "rb") as f:
        data = f.read()
    files.append({"path": path,
                  "hashes": {"sha1": hashlib.sha1(data).hexdigest(), "sha512": hashlib.sha512(data).hexdigest()},
                  "env": {"client": client, "server": server},
                  "downloads": [host + address], "fileSize": len(data)})
index = {"formatVersion": 1, "game": "minecraft", "versionId": "5.7.0", "name": "Felix' QOL Modpack",
         "files": files, "dependencies": {"fabric-loader": "0.19.2", "minecraft": "26.1.2"}}
with zipfile.ZipFile(os.path.join(pack_dir, "pack.mrpack"), "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("modrinth.index.json", json.dumps(index, indent=2))
    for folder in ("overrides", "client-overrides", "server-overrides"):
        for root, _, names in os.walk(os.path.join(pack_dir, folder)):
            for name in names:
                full = os.path.join(root, name)
                z.write(full, os.path.relpath(full, pack_dir))
PY

# --- the stand-in mod host ---------------------------------------------------------------------

cdn_pid=""
start_cdn()
{
    local token="cdn-$$-$RANDOM$RANDOM"
    mkdir -p "$cdn/tmp"
    local user_line=""
    [[ $(id -u) -eq 0 ]] && user_line="user root;"
    cat >"$cdn/nginx.conf" <<CONF
$user_line
worker_processes 1;
pid $cdn/nginx.pid;
error_log $cdn/error.log info;
events { worker_connections 64; }
http {
    access_log $cdn/access.log;
    client_body_temp_path $cdn/tmp/body;
    proxy_temp_path $cdn/tmp/proxy;
    fastcgi_temp_path $cdn/tmp/fastcgi;
    uwsgi_temp_path $cdn/tmp/uwsgi;
    scgi_temp_path $cdn/tmp/scgi;
    default_type application/java-archive;
    server {
        listen 127.0.0.1:443 ssl http2;
        server_name $mod_host;
        ssl_certificate $pki/host.pem;
        ssl_certificate_key $pki/host.key;
        root $cdn/root;
        location = $E2E_READY_PROBE { return 200 "$token"; }
    }
}
CONF
    : >"$cdn/access.log"
    nginx -p "$cdn" -e "$cdn/error.log" -c "$cdn/nginx.conf" -g 'daemon off;' >"$cdn/stdout.log" 2>&1 &
    cdn_pid=$!
    for _ in $(seq 100); do
        kill -0 "$cdn_pid" 2>/dev/null || break
        # Through the name and the trust the program sees, not with -k.
        if [[ $(curl -s --max-time 2 "https://$mod_host$E2E_READY_PROBE" 2>/dev/null) == "$token" ]]; then
            e2e_log "the stand-in for $mod_host on 127.0.0.1:443"
            return 0
        fi
        sleep 0.1
    done
    cat "$cdn/error.log" "$cdn/stdout.log" >&2 || true
    e2e_fail "the stand-in for $mod_host did not come up"
}
stop_cdn()
{
    e2e_stop_pid "$cdn_pid"
    cdn_pid=""
}
trap 'stop_cdn; e2e_cleanup' EXIT
cdn_log() { grep -vF " $E2E_READY_PROBE " "$cdn/access.log" || true; }
# requests: each request of an access log on stdin as its decoded path and status.
requests()
{
    python3 -c 'import sys, urllib.parse
for line in sys.stdin:
    fields = line.split()
    print(urllib.parse.unquote(fields[6]), fields[8])'
}

# --- the owner's site --------------------------------------------------------------------------

# publish_pack [OPTION...]: the pack imported and published signed, with the offer of 9.9.9.
publish_pack()
{
    "$publish" --import "$pack_dir/pack.mrpack" --loader "$E2E_LOADER_JAR" --loader-id "$E2E_LOADER_ID" \
        --installer-args "-jar %loader --install-dir %minecraft --version $E2E_LOADER_ID" \
        --output "$E2E_SITE" --sign "$secret_key" \
        --program-version 9.9.9 --program "linux-x86_64=$new_package" "$@" \
        </dev/null >"$E2E_WORK/publish.out" 2>"$E2E_WORK/publish.err" ||
        { cat "$E2E_WORK/publish.out" "$E2E_WORK/publish.err" >&2; e2e_fail "corvane-publish failed"; }
    chmod -R a+rX "$E2E_SITE"
}

start_cdn
rm -rf "$E2E_SITE"
publish_pack
grep -q '^Imported the Modrinth pack .*: 3 mods (4 fetched, 0 from the cache, 0 from the mods folder) and 3 files; 1 server-only entries left out\.$' \
    "$E2E_WORK/publish.out" || { cat "$E2E_WORK/publish.out" >&2; e2e_fail "the import did not say what was expected"; }
for path in pack pack.minisig program manifest.minisig files.minisig; do
    [[ -f "$E2E_SITE/$path" ]] || e2e_fail "corvane-publish wrote no $path"
done
[[ -z "$(find "$E2E_SITE/mods" -type f)" ]] ||
    e2e_fail "mods are on the owner's site without --host-mods: [$(ls "$E2E_SITE/mods")]"
for entry in "${entries[@]}"; do
    IFS='|' read -r path address client _ <<<"$entry"
    wanted="source https://$mod_host$address $path"
    if [[ $client == unsupported || $path != mods/* ]]; then
        ! grep -qF "$address" "$E2E_SITE/pack" || e2e_fail "the pack document names $address"
    else
        grep -qxF "$wanted" "$E2E_SITE/pack" || e2e_fail "the pack document has no line [$wanted]"
    fi
done
# What was fetched at publish time; the player's fetches are counted from here.
[[ $(cdn_log | wc -l) == 4 ]] || e2e_fail "the import asked the mod host [$(cdn_log)]"

# The owner's server block: the documents, the pack document too, asked again on every run.
cat >"$E2E_WORK/site-block.conf" <<BLOCK
    server {
        listen 127.0.0.1:5000;
        root $E2E_SITE;
        location ~ ^/(meta|manifest|manifest\\.minisig|files|files\\.minisig|pack|pack\\.minisig|program|program\\.minisig)\$ {
            add_header Cache-Control "no-cache";
        }
    }
BLOCK
e2e_start_xvfb
e2e_start_nginx --server "$E2E_WORK/site-block.conf"

# A failed check is reported at the end, after the players' runs.
e2e_log "corvane-publish --check passes the site"
check_failure=""
if ! "$publish" --check http://127.0.0.1:5000/ --key "$public_key" \
    >"$E2E_WORK/check.out" 2>"$E2E_WORK/check.err"; then
    cat "$E2E_WORK/check.out" "$E2E_WORK/check.err" >&2
    check_failure="the check found problems"
elif [[ -s "$E2E_WORK/check.err" ]]; then
    cat "$E2E_WORK/check.err" >&2
    check_failure="the check warned"
elif ! grep -q '^No problems found\.$' "$E2E_WORK/check.out"; then
    check_failure="the check said [$(cat "$E2E_WORK/check.out")]"
fi

# --- the player --------------------------------------------------------------------------------

# The profile's files besides the program's own records, each with the file it must equal.
expect_profile()
{
    local expected actual mod address
    expected=$(printf '%s\n' "${client_mods[@]/#/mods/}" config/sodium-options.json options.txt \
        shaderpacks/photon_v1.3.zip | LC_ALL=C sort)
    actual=$(cd "$E2E_PROFILE" && find . -type f -printf '%P\n' |
        grep -vxE 'corvane\.log|loader\.jar|site-sequence|installed-files' | LC_ALL=C sort)
    [[ "$expected" == "$actual" ]] || e2e_fail "the profile holds [$actual], expected [$expected]"
    for entry in "${entries[@]}"; do
        IFS='|' read -r path address client _ <<<"$entry"
        [[ $client == unsupported ]] || e2e_same_file "$(cdn_file "$address")" "$E2E_PROFILE/$path"
    done
    e2e_same_file "$pack_dir/client-overrides/config/sodium-options.json" "$E2E_PROFILE/config/sodium-options.json"
    e2e_same_file "$pack_dir/overrides/options.txt" "$E2E_PROFILE/options.txt"
    e2e_check_profiles 1
}

# fresh_player: a home as a new player's, with the unpacked 9.9.9 as the program.
fresh_9="$E2E_WORK/fresh-9.9.9"
mkdir -p "$fresh_9"
tar -xzf "$new_package" -C "$fresh_9"
fresh_player()
{
    rm -rf "$E2E_HOME"
    mkdir -p "$E2E_HOME"
    e2e_make_launcher
    E2E_CORVANE="$fresh_9/Corvane-9.9.9-linux-x86_64/bin/corvane"
}

e2e_log "1.0.0 updates itself to 9.9.9 and installs the pack's client side from $mod_host"
player="$E2E_WORK/player"
program_root="$player/Corvane-1.0.0-linux-x86_64"
mkdir -p "$player"
tar -xzf "$old_package" -C "$player"
E2E_CORVANE="$program_root/bin/corvane"
e2e_make_launcher
: >"$E2E_WORK/nginx/access.log"
: >"$cdn/access.log"
# modmenu is optional on the client: a page of optional mods comes before the sync, and Return
# takes it as it stands, every mod ticked.
export E2E_FIRST_KEYS="Return Return"
e2e_run_self_updating_sync "$program_root/bin/corvane"
e2e_expect_version "$program_root/bin/corvane" 9.9.9
expect_profile
for entry in "${entries[@]}"; do
    IFS='|' read -r path address client _ <<<"$entry"
    [[ $client == unsupported || $path != mods/* ]] && continue
    [[ $(cdn_log | requests | grep -cxF "$(urldecode "$address") 200") == 1 ]] ||
        e2e_fail "the player did not get $address from $mod_host once: [$(cdn_log)]"
done
[[ $(cdn_log | wc -l) == "${#client_mods[@]}" ]] || e2e_fail "the mod host was asked [$(cdn_log)]"
! e2e_access_log | requests | grep -q '^/mods/' ||
    e2e_fail "the owner's site was asked for mods: [$(e2e_access_log | awk '$7 ~ /^\/mods\//')]"
e2e_access_log | awk '$7 == "/pack.minisig" && $9 == 200 { ok = 1 } END { exit !ok }' ||
    e2e_fail "the player did not read the pack document"

e2e_log "the mod host down: with --host-mods a fresh player falls back on the owner's copies"
stop_cdn
publish_pack --host-mods
grep -q ': 3 mods (0 fetched, 4 from the cache, 0 from the mods folder)' "$E2E_WORK/publish.out" ||
    { cat "$E2E_WORK/publish.out" >&2; e2e_fail "the republish did not take the mods from the cache"; }
for mod in "${client_mods[@]}"; do
    [[ -f "$E2E_SITE/mods/$mod" ]] || e2e_fail "--host-mods put no $mod on the site"
done
fresh_player
: >"$E2E_WORK/nginx/access.log"
e2e_run_sync
expect_profile
for mod in "${client_mods[@]}"; do
    grep -qF "Fetching $mod from $mod_host failed: " "$E2E_WORK/corvane.log" ||
        e2e_fail "the log does not name the failed source of $mod"
    e2e_access_log | requests | grep -qxF "/mods/$mod 200" ||
        e2e_fail "the player did not fall back on the owner's copy of $mod: [$(e2e_access_log)]"
done
grep -c 'trying the next source' "$E2E_WORK/corvane.log" | grep -qx "${#client_mods[@]}" ||
    e2e_fail "the log does not have one fallback per mod"

# --- measured, not asserted: a fresh player's sync from the mod host and from the owner's site --

# timed_sync: one fresh player's run; sync_ms is the time from the commit button to "Sync finished.",
# run_ms from the program's start to then.
sync_ms="" run_ms=""
timed_sync()
{
    local wizard start commit now
    fresh_player
    start=$(date +%s%N)
    e2e_start_corvane
    wizard=$(e2e_wizard)
    xdotool windowfocus --sync "$wizard"
    commit=$(date +%s%N)
    # shellcheck disable=SC2086 # one key per word
    xdotool key --clearmodifiers --delay 50 $E2E_FIRST_KEYS
    for _ in $(seq 6000); do
        grep -q 'Sync finished\.' "$E2E_WORK/corvane.log" && break
        e2e_running || e2e_fail "corvane ended before the sync finished"
        sleep 0.01
    done
    now=$(date +%s%N)
    grep -q 'Sync finished\.' "$E2E_WORK/corvane.log" || e2e_fail "the sync did not finish within a minute"
    sync_ms=$(((now - commit) / 1000000)) run_ms=$(((now - start) / 1000000))
    e2e_drive_to_end "$wizard" alt+n alt+f
    e2e_expect_exit 0
    expect_profile
}
host_sync=() host_run=() owner_sync=() owner_run=()
for round in 1 2 3 4 5; do
    start_cdn
    timed_sync
    host_sync+=("$sync_ms") host_run+=("$run_ms")
    stop_cdn
    timed_sync
    owner_sync+=("$sync_ms") owner_run+=("$run_ms")
    e2e_log "round $round: from $mod_host ${host_sync[-1]} ms (${host_run[-1]} ms from the start)," \
        "from the owner's site ${owner_sync[-1]} ms (${owner_run[-1]} ms)"
done
median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }
e2e_log "sync time (commit to \"Sync finished.\"; the program's start to it), median of 5:" \
    "from $mod_host $(median "${host_sync[@]}") ms, $(median "${host_run[@]}") ms;" \
    "from the owner's site, the mod host refusing, $(median "${owner_sync[@]}") ms, $(median "${owner_run[@]}") ms"
[[ -z "$check_failure" ]] || e2e_fail "$check_failure (above, on the first publish)"
e2e_log "PASS"
