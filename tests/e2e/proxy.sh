#!/usr/bin/env bash
# A player whose only way out is a proxy: the program runs in a network namespace of its own, whose
# loopback has nothing on the sync server's port, with http_proxy naming a real squid (Debian's
# stock rules, plus the rule that lets its local network in) that reaches the server. A first
# install completes through it, and squid's log shows every request. With the proxy's address
# leading nowhere, the metadata error names the proxy and the program ends with 1.
# Usage: proxy.sh CORVANE_BINARY LOADER_JAR
#
# Topology, all inside this script's own network namespace: nginx on 127.0.0.1:5000 and squid on
# 10.77.0.1:3128 here; the program in a child namespace at 10.77.0.2, joined by a veth pair. That
# needs root.
if [[ -z "${E2E_PROXY_IN_NETWORK_NAMESPACE:-}" ]]; then
    if [[ $(id -u) -ne 0 ]] || ! unshare -n true 2>/dev/null; then
        echo "proxy.sh needs root for private network namespaces; skipped" >&2
        exit 77
    fi
    exec unshare -n env E2E_PROXY_IN_NETWORK_NAMESPACE=1 bash "$0" "$@"
fi
ip link set lo up
if ! ip link add e2e-probe type veth peer name e2e-probe-peer 2>/dev/null; then
    echo "proxy.sh needs veth pairs (the kernel's veth module), which this system cannot make; skipped" >&2
    exit 77
fi
ip link del e2e-probe
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$1" "$2"
command -v squid >/dev/null || e2e_fail "squid is not installed (scripts/install-deps)"

readonly proxy_address=10.77.0.1 program_address=10.77.0.2 proxy_port=3128 dead_port=3999
readonly link_here=e2e-proxy link_there=e2e-player
squid_pid=""
trap 'e2e_stop_pid "$squid_pid"; e2e_cleanup' EXIT

# The program, started by e2e_start_corvane, goes through this wrapper: every exec keeps its
# process id, so the scripts' checks of that id and of its exit code see the program itself. It
# enters a new network namespace, waits for its end of the link, and runs the program with the
# proxy from E2E_PLAYER_PROXY.
export E2E_REAL_CORVANE=$E2E_CORVANE
E2E_CORVANE="$E2E_WORK/corvane-behind-proxy"
cat >"$E2E_CORVANE" <<WRAPPER
#!/usr/bin/env bash
set -eu
if [[ -z "\${E2E_PLAYER_NAMESPACE:-}" ]]; then
    exec env E2E_PLAYER_NAMESPACE=1 unshare -n "\$0"
fi
for _ in \$(seq 100); do
    ip link show $link_there >/dev/null 2>&1 && break
    sleep 0.1
done
ip link set lo up
ip addr add $program_address/24 dev $link_there
ip link set $link_there up
exec env http_proxy="\$E2E_PLAYER_PROXY" https_proxy="\$E2E_PLAYER_PROXY" no_proxy= NO_PROXY= \
    "\$E2E_REAL_CORVANE"
WRAPPER
chmod +x "$E2E_CORVANE"

# make_link: a new veth pair, this end at the proxy's address. The other end goes into the
# program's namespace, and the pair goes with that namespace when the program ends.
make_link()
{
    ip link del "$link_here" 2>/dev/null || true
    ip link add "$link_here" type veth peer name "$link_there"
    ip addr add "$proxy_address/24" dev "$link_here"
    ip link set "$link_here" up
}

# start_behind_proxy PROXY_URL: the program in its own namespace, its end of the link (made by
# make_link before) moved in.
start_behind_proxy()
{
    local own_namespace i
    export E2E_PLAYER_PROXY=$1
    e2e_start_corvane
    own_namespace=$(readlink /proc/self/ns/net)
    for ((i = 0; i < 100; ++i)); do
        [[ "$(readlink "/proc/$E2E_CORVANE_PID/ns/net" 2>/dev/null || true)" != "$own_namespace" ]] && break
        e2e_running || e2e_fail "the program ended before it had a network namespace of its own"
        sleep 0.1
    done
    ((i < 100)) || e2e_fail "the program did not enter a network namespace of its own"
    ip link set "$link_there" netns "$E2E_CORVANE_PID" || e2e_fail "could not move the link into the program's namespace"
}

# Debian's squid with its stock rules, where a deployed proxy lets its local network in (the rule
# Debian's own conf.d file proposes), listening on the link's address only; pid file, logs and
# cache folder here.
start_squid()
{
    local dir="$E2E_WORK/squid"
    mkdir -p "$dir"
    chown proxy:proxy "$dir"
    # A second http_port would add a listener, not replace the stock one: that line goes. The
    # local network's rule goes where the stock file takes local rules: at its include.
    awk '/^[[:space:]]*(http_port|coredump_dir)[[:space:]]/ { next }
        { print }
        /^include \/etc\/squid\/conf\.d\// { print "http_access allow localnet" }' \
        /etc/squid/squid.conf >"$dir/squid.conf"
    grep -q '^http_access allow localnet$' "$dir/squid.conf" ||
        e2e_fail "the stock squid.conf has no include of conf.d for the local network's rule"
    cat >>"$dir/squid.conf" <<SQUID
http_port $proxy_address:$proxy_port
pid_filename $dir/squid.pid
access_log stdio:$dir/access.log
cache_log $dir/cache.log
cache_store_log none
coredump_dir $dir
netdb_filename none
pinger_enable off
shutdown_lifetime 1 seconds
SQUID
    timeout 10m squid -N -f "$dir/squid.conf" >"$dir/stdout.log" 2>&1 &
    squid_pid=$!
    for _ in $(seq 100); do
        kill -0 "$squid_pid" 2>/dev/null || break
        if curl -s -o /dev/null --noproxy '*' --max-time 2 "http://$proxy_address:$proxy_port/"; then
            e2e_log "squid on $proxy_address:$proxy_port"
            return 0
        fi
        sleep 0.1
    done
    cat "$dir/cache.log" "$dir/stdout.log" >&2 || true
    e2e_fail "squid did not come up on $proxy_address:$proxy_port"
}

e2e_start_xvfb
e2e_make_launcher
mods=("Better Caves 1.2.jar" "fabric-api.jar" "sodium+extra.jar")
e2e_site_meta "${mods[@]}"
e2e_site_mod "Better Caves 1.2.jar" 300000
e2e_site_mod "fabric-api.jar" 150000
e2e_site_mod "sodium+extra.jar" 10
e2e_start_nginx
make_link
start_squid

e2e_log "a first install through squid"
start_behind_proxy "http://$proxy_address:$proxy_port"
wizard=$(e2e_wizard)
e2e_keys "$wizard" Return
e2e_drive_to_end "$wizard" alt+n alt+f
e2e_expect_exit 0
e2e_mods_are "${mods[@]}"
for mod in "${mods[@]}"; do
    e2e_same_file "$E2E_SITE/mods/$mod" "$E2E_MODS/$mod"
done
e2e_same_file "$E2E_LOADER_JAR" "$E2E_PROFILE/loader.jar"
[[ -f "$E2E_MINECRAFT/versions/$E2E_LOADER_ID/$E2E_LOADER_ID.json" ]] || e2e_fail "the loader was not installed"
e2e_check_profiles 1
paths=(/meta /manifest /loader.jar "/mods/Better%20Caves%201.2.jar" /mods/fabric-api.jar /mods/sodium+extra.jar)
expected=$(printf '%s\n' "${paths[@]}" | LC_ALL=C sort)
requests=$(e2e_access_log | awk '{print $7}' | LC_ALL=C sort)
[[ "$requests" == "$expected" ]] || e2e_fail "nginx saw [$requests], expected [$expected]"
# squid's log: each request came from the program's address, as an absolute URL for the server
# the program was built for.
e2e_stop_pid "$squid_pid"
squid_pid=""
# The start-up probe asked for "/" itself.
squid_log=$(awk '$7 != "/"' "$E2E_WORK/squid/access.log")
e2e_log "squid's log:"
sed 's/^/    /' <<<"$squid_log" >&2
clients=$(awk '{print $3}' <<<"$squid_log" | sort -u)
[[ "$clients" == "$program_address" ]] || e2e_fail "squid saw clients [$clients], expected only $program_address"
proxied=$(awk '{print $7}' <<<"$squid_log" | sed -E 's|^http://[^/]+||' | LC_ALL=C sort)
[[ "$proxied" == "$expected" ]] || e2e_fail "squid forwarded [$proxied], expected [$expected]"
grep -q ' TCP_[A-Z_]*/200 ' <<<"$squid_log" || e2e_fail "squid forwarded no answer with status 200"

e2e_log "a proxy where nothing listens"
rm -rf "$E2E_HOME"
mkdir -p "$E2E_HOME"
e2e_make_launcher
e2e_start_nginx
make_link
curl -s -o /dev/null --noproxy '*' --max-time 2 "http://$proxy_address:$dead_port/" 2>/dev/null &&
    e2e_fail "something listens on $proxy_address:$dead_port"
start_behind_proxy "http://$proxy_address:$dead_port"
box=$(e2e_window "Error Fetching Sync Metadata")
text=$(e2e_box_text "$box")
e2e_log "the box says: $(tr '\n' ' ' <<<"$text")"
grep -qF "$proxy_address:$dead_port" <<<"$text" || e2e_fail "the error does not name the proxy: [$text]"
e2e_keys "$box" Return
e2e_wait_exit 10
# The program ends with 1 after a metadata error.
e2e_expect_exit 1
[[ ! -e "$E2E_PROFILE" ]] || e2e_fail "the profile directory was created"
[[ -z "$(e2e_access_log)" ]] || e2e_fail "a request got past the dead proxy: [$(e2e_access_log)]"
e2e_log "PASS"
