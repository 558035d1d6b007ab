#!/usr/bin/env bash
# The owner's guide as written: the nginx server block of docs/server-owners.md (the nginx block of
# "### 1. nginx"), with only the site's root put in, serves a site that corvane-publish writes with
# --files, --update (so a pack document) and --program. corvane-publish --check passes it with no
# problem and no warning, and a player's 1.0.0 updates itself to 9.9.9 through it and syncs the
# profile. The same block with the
# HTTPS lines the guide tells owners to add, and a certificate nobody trusts: --check names the
# certificate.
# Usage: guide_nginx.sh PACKAGES_DIR LOADER_JAR PUBLISH_BINARY SECRET_KEY PUBLIC_KEY GUIDE
# (PACKAGES_DIR as release_packages.sh leaves it)
#
# The block listens on every address, port 5000 and [::]:5000: the script runs in a network
# namespace of its own, where the only addresses are the loopback ones. That needs root.
if [[ -z "${E2E_GUIDE_IN_NETWORK_NAMESPACE:-}" ]]; then
    if [[ $(id -u) -ne 0 ]] || ! unshare -n true 2>/dev/null; then
        echo "guide_nginx.sh needs root for a private network namespace; skipped" >&2
        exit 77
    fi
    exec unshare -n env E2E_GUIDE_IN_NETWORK_NAMESPACE=1 \
        bash -c 'ip link set lo up && exec bash "$0" "$@"' "$0" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
packages=$(readlink -f "$1")
publish=$(readlink -f "$3")
secret_key=$(readlink -f "$4")
public_key=$(readlink -f "$5")
guide=$(readlink -f "$6")
e2e_init "$publish" "$2" # the program under test comes from the packages
new_package="$packages/signed/Corvane-9.9.9-linux-x86_64.tar.gz"
for package in "$new_package" "$packages/signed/Corvane-1.0.0-linux-x86_64.tar.gz"; do
    [[ -f "$package" ]] || e2e_fail "no release package $package (release_packages.sh)"
done
command -v openssl >/dev/null || e2e_fail "openssl is not installed (scripts/install-deps)"

# --- the guide's block -------------------------------------------------------------------------

# The first nginx block of the section, as an owner copies it.
awk '/^### / { in_section = ($0 == "### 1. nginx") }
     in_section && !in_block && /^```nginx$/ { in_block = 1; next }
     in_block && /^```$/ { exit }
     in_block { print }' "$guide" >"$E2E_WORK/guide-block.conf"
[[ "$(head -n1 "$E2E_WORK/guide-block.conf")" == "server {" ]] ||
    e2e_fail "no server block in \"### 1. nginx\" of $guide"
# The site's folder is all the guide has an owner change in it.
[[ $(grep -cxF '    root /srv/corvane-site;' "$E2E_WORK/guide-block.conf") == 1 ]] ||
    e2e_fail "the guide's block has not one \"root /srv/corvane-site;\" line"
sed "s|^    root /srv/corvane-site;\$|    root $E2E_SITE;|" "$E2E_WORK/guide-block.conf" \
    >"$E2E_WORK/site-block.conf"
e2e_log "the guide's server block: $(wc -l <"$E2E_WORK/site-block.conf") lines"

# --- the owner's site --------------------------------------------------------------------------

owner_mods="$E2E_WORK/owner-mods"
owner_files="$E2E_WORK/owner-files"
mkdir -p "$owner_mods" "$owner_files/config"
for mod in "first.jar" "second mod.jar"; do
    printf 'mod %s\n' "$mod" >"$owner_mods/$mod"
done
printf 'fov:0.5\n' >"$owner_files/options.txt"
printf 'enabled = true\n' >"$owner_files/config/a mod.toml"
rm -rf "$E2E_SITE"
"$publish" --mods "$owner_mods" --loader "$E2E_LOADER_JAR" --loader-id "$E2E_LOADER_ID" \
    --installer-args "-jar %loader --install-dir %minecraft --version $E2E_LOADER_ID" \
    --files "$owner_files" --update "config/a mod.toml" --output "$E2E_SITE" --sign "$secret_key" \
    --program-version 9.9.9 --program "linux-x86_64=$new_package" </dev/null >&2 ||
    e2e_fail "corvane-publish could not publish the site"
chmod -R a+rX "$E2E_SITE"
# What the publish wrote, each of them to be served.
for path in meta manifest manifest.minisig files files.minisig pack pack.minisig loader.jar program program.minisig \
    "mods/first.jar" "profile-files/options.txt" "programs/Corvane-9.9.9-linux-x86_64.tar.gz"; do
    [[ -f "$E2E_SITE/$path" ]] || e2e_fail "corvane-publish wrote no $path"
done

e2e_start_xvfb
e2e_start_nginx --server "$E2E_WORK/site-block.conf"

e2e_log "corvane-publish --check passes the site"
check_out="$E2E_WORK/check.out" check_err="$E2E_WORK/check.err"
if ! "$publish" --check http://127.0.0.1:5000/ --key "$public_key" \
    >"$check_out" 2>"$check_err"; then
    cat "$check_out" "$check_err" >&2
    e2e_fail "the check found problems"
fi
[[ ! -s "$check_err" ]] || { cat "$check_err" >&2; e2e_fail "the check warned"; }
grep -q '^No problems found\.$' "$check_out" || e2e_fail "the check said [$(cat "$check_out")]"
# It fetched the offer and the package, and the server answered them.
for path in /program /program.minisig /programs/Corvane-9.9.9-linux-x86_64.tar.gz /files.minisig /pack /pack.minisig \
    /profile-files/options.txt; do
    e2e_access_log | awk -v path="$path" '$7 == path && $9 == 200 { ok = 1 } END { exit !ok }' ||
        e2e_fail "the check did not get $path"
done

e2e_log "1.0.0 updates itself to 9.9.9 through the block and syncs"
player="$E2E_WORK/player"
program_root="$player/Corvane-1.0.0-linux-x86_64"
mkdir -p "$player"
tar -xzf "$packages/signed/Corvane-1.0.0-linux-x86_64.tar.gz" -C "$player"
E2E_CORVANE="$program_root/bin/corvane"
e2e_make_launcher
e2e_expect_version "$E2E_CORVANE" 1.0.0
: >"$E2E_WORK/nginx/access.log"
e2e_run_self_updating_sync "$program_root/bin/corvane"
e2e_expect_version "$program_root/bin/corvane" 9.9.9
grep -q 'Corvane was updated from 1.0.0 to 9.9.9' "$E2E_PROFILE/corvane.log" ||
    e2e_fail "the run log does not say that Corvane was updated"
e2e_mods_are "first.jar" "second mod.jar"
for mod in "first.jar" "second mod.jar"; do
    e2e_same_file "$owner_mods/$mod" "$E2E_MODS/$mod"
done
e2e_same_file "$owner_files/config/a mod.toml" "$E2E_PROFILE/config/a mod.toml"
e2e_check_profiles 1

e2e_log "the block with the guide's HTTPS lines and an untrusted certificate"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$E2E_WORK/untrusted.key" \
    -out "$E2E_WORK/untrusted.pem" -days 2 -subj "/CN=localhost" \
    -addext "subjectAltName=DNS:localhost" 2>/dev/null ||
    e2e_fail "could not make a certificate"
# As the guide says: "add listen 443 ssl; with ssl_certificate and ssl_certificate_key".
awk -v certificate="$E2E_WORK/untrusted.pem" -v key="$E2E_WORK/untrusted.key" \
    '{ print } $0 == "    listen [::]:5000;" {
        print "    listen 443 ssl;"; print "    ssl_certificate " certificate ";"
        print "    ssl_certificate_key " key ";" }' \
    "$E2E_WORK/site-block.conf" >"$E2E_WORK/tls-block.conf"
grep -q 'listen 443 ssl;' "$E2E_WORK/tls-block.conf" ||
    e2e_fail "the guide's block has no \"listen [::]:5000;\""
e2e_start_nginx --server "$E2E_WORK/tls-block.conf"
status=0
"$publish" --check https://localhost/ --key "$public_key" >"$check_out" 2>"$check_err" || status=$?
[[ $status == 1 ]] || e2e_fail "the check of an untrusted certificate exited with $status"
# Named as a certificate failure, with libcurl's reason.
certificate_failure="the sync server's certificate could not be verified.*"
certificate_failure+="(SSL certificate problem: self-signed certificate)\.\$"
grep -q "^error: \"meta\": cannot be fetched: $certificate_failure" "$check_err" ||
    { cat "$check_err" >&2; e2e_fail "the check did not name the certificate"; }
e2e_log "PASS"
