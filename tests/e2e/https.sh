#!/usr/bin/env bash
# A sync site behind HTTPS (HTTP/2 on offer) and a path prefix, as from a CDN: a program built for
# https://localhost:5443/pack/ installs the profile when the server's certificate comes from a
# trusted authority and names localhost, and refuses a certificate for another name, installing
# nothing.
# Usage: https.sh CORVANE_HTTPS_BINARY LOADER_JAR
#
# Qt reads trusted roots only from /etc/ssl/certs, so the script runs in a mount namespace of its
# own where a copy of that folder with the test authority added hides the machine's (which stays
# untouched). That needs root.
if [[ -z "${E2E_HTTPS_IN_MOUNT_NAMESPACE:-}" ]]; then
    if [[ $(id -u) -ne 0 ]] || ! unshare -m true 2>/dev/null; then
        echo "https.sh needs root for a private mount namespace; skipped" >&2
        exit 77
    fi
    exec unshare -m env E2E_HTTPS_IN_MOUNT_NAMESPACE=1 bash "$0" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$1" "$2"
command -v openssl >/dev/null || e2e_fail "openssl is not installed (scripts/install-deps)"

readonly https_port=5443 site_prefix=/pack/
pki="$E2E_WORK/pki"
mkdir -p "$pki"

# make_server_certificate NAME: a key and a certificate for the host NAME, signed by the test CA.
make_server_certificate()
{
    local name=$1
    openssl req -newkey rsa:2048 -nodes -keyout "$pki/$name.key" -out "$pki/$name.csr" \
        -subj "/CN=$name" 2>/dev/null
    printf 'subjectAltName=DNS:%s\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n' \
        "$name" >"$pki/$name.ext"
    openssl x509 -req -in "$pki/$name.csr" -CA "$pki/ca.pem" -CAkey "$pki/ca.key" -CAcreateserial \
        -days 2 -extfile "$pki/$name.ext" -out "$pki/$name.pem" 2>/dev/null ||
        e2e_fail "could not sign a certificate for $name"
}

openssl req -x509 -newkey rsa:2048 -nodes -keyout "$pki/ca.key" -out "$pki/ca.pem" -days 2 \
    -subj "/CN=Corvane Test Authority" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null || e2e_fail "could not make the test CA"
make_server_certificate localhost
make_server_certificate otherhost

# The machine's roots plus the test CA, hashed the way OpenSSL looks them up, seen at
# /etc/ssl/certs in this mount namespace only.
cp -a /etc/ssl/certs "$E2E_WORK/certs"
cp "$pki/ca.pem" "$E2E_WORK/certs/corvane-test-authority.pem"
openssl rehash "$E2E_WORK/certs" 2>/dev/null || e2e_fail "openssl rehash failed"
mount --bind "$E2E_WORK/certs" /etc/ssl/certs || e2e_fail "could not bind-mount the certificate folder"
# What the program will trust, checked first with a client that reads the same folder.
openssl verify -CApath /etc/ssl/certs "$pki/localhost.pem" >/dev/null ||
    e2e_fail "the test CA is not trusted through /etc/ssl/certs"

e2e_start_xvfb
e2e_make_launcher
mods=("Better Caves 1.2.jar" "fabric-api.jar")
e2e_site_meta "${mods[@]}"
e2e_site_mod "Better Caves 1.2.jar" 300000
e2e_site_mod "fabric-api.jar" 150000

e2e_log "a certificate for localhost from a trusted authority"
e2e_start_nginx --tls "$pki/localhost.pem" "$pki/localhost.key" --port $https_port --prefix $site_prefix
e2e_run_sync
e2e_mods_are "${mods[@]}"
for mod in "${mods[@]}"; do
    e2e_same_file "$E2E_SITE/mods/$mod" "$E2E_MODS/$mod"
done
e2e_same_file "$E2E_LOADER_JAR" "$E2E_PROFILE/loader.jar"
[[ -f "$E2E_MINECRAFT/versions/$E2E_LOADER_ID/$E2E_LOADER_ID.json" ]] || e2e_fail "the loader was not installed"
e2e_check_profiles 1
# Every file was asked for below the prefix, once (the manifest too: this site has none).
requests=$(e2e_access_log | awk '{print $7}' | LC_ALL=C sort)
expected=$(printf '%s\n' /pack/meta /pack/manifest /pack/loader.jar "/pack/mods/Better%20Caves%201.2.jar" \
    /pack/mods/fabric-api.jar | LC_ALL=C sort)
[[ "$requests" == "$expected" ]] || e2e_fail "requests were [$requests], expected [$expected]"
# The server offers HTTP/2, and every request went over it.
protocols=$(e2e_access_log | awk '{print $8}' | LC_ALL=C sort -u)
[[ "$protocols" == 'HTTP/2.0"' ]] || e2e_fail "the requests' protocols were [$protocols], not HTTP/2.0 alone"

e2e_log "a certificate for another host"
rm -rf "$E2E_HOME"
mkdir -p "$E2E_HOME"
e2e_make_launcher
e2e_start_nginx --tls "$pki/otherhost.pem" "$pki/otherhost.key" --port $https_port --prefix $site_prefix
e2e_start_corvane
box=$(e2e_window "Error Fetching Sync Metadata")
text=$(e2e_box_text "$box")
e2e_log "the box says: $(tr '\n' ' ' <<<"$text")"
grep -qi "certificate" <<<"$text" || e2e_fail "the error does not mention the certificate: [$text]"
e2e_keys "$box" Return
e2e_wait_exit 10
# The program ends with 1 after a metadata error.
e2e_expect_exit 1
[[ ! -e "$E2E_PROFILE" ]] || e2e_fail "the profile directory was created"
[[ -z "$(e2e_access_log)" ]] || e2e_fail "a request got through: [$(e2e_access_log)]"
e2e_log "PASS"
