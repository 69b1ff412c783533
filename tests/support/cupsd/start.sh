#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts a private CUPS scheduler for tests, with one default queue "ochess_test" whose device is a
# file and whose driver passes plain text through unchanged.
#
#   start.sh [DIR]   DIR: an empty or missing directory for its state (default: a new temporary one)
#
# Prints, one per line, for the caller to use (eval "$(start.sh)" works):
#   CUPS_SERVER=127.0.0.1:PORT   the value to put in the environment of the printing program
#   CUPS_PID=PID                 the scheduler's process; stop it with stop.sh DIR
#   CUPS_DIR=DIR                 the state directory
#   CUPS_OUTPUT=DIR/printed.txt  the file each job is written to (overwritten by every job)
# Exits 77 when cupsd is not installed, 1 when it does not come up.
set -u

cupsd_program=$(command -v cupsd || echo /usr/sbin/cupsd)
if [ ! -x "$cupsd_program" ] || ! command -v lpadmin >/dev/null 2>&1; then
    echo "start.sh: cupsd or lpadmin is not installed" >&2
    exit 77
fi

dir=${1:-$(mktemp -d /tmp/ochess-cupsd.XXXXXX)}
mkdir -p "$dir" || exit 1
dir=$(cd "$dir" && pwd)
mkdir -p "$dir/root/ppd" "$dir/state" "$dir/cache" "$dir/spool" "$dir/tmp" "$dir/log"
chmod 755 "$dir" "$dir/root" "$dir/spool" "$dir/tmp"

# A free loopback port: one that nothing answers on.
port=
for _ in $(seq 1 50); do
    candidate=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
        port=$candidate
        break
    fi
done
if [ -z "$port" ]; then
    echo "start.sh: no free port" >&2
    exit 1
fi

cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir/root
StateDir $dir/state
CacheDir $dir/cache
RequestRoot $dir/spool
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
FileDevice Yes
CONF

cat >"$dir/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
Browsing No
WebInterface No
DefaultAuthType None
DirtyCleanInterval 0
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

cat >"$dir/passthrough.ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PASSTHRU.PPD"
*Manufacturer: "ochess tests"
*Product: "(passthrough)"
*ModelName: "ochess passthrough"
*ShortNickName: "ochess passthrough"
*NickName: "ochess passthrough"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "text/plain text/plain 0 gziptoany"
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: ""
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
PPD

"$cupsd_program" -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" \
    </dev/null >"$dir/log/cupsd.out" 2>&1 &
pid=$!
echo "$pid" >"$dir/cupsd.pid"

export CUPS_SERVER="127.0.0.1:$port"
unset PRINTER LPDEST
# lpstat answers before the scheduler takes requests: retry the queue set-up until it holds.
ready=
for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    if lpstat -r >/dev/null 2>&1 &&
        lpadmin -p ochess_test -E -v "file:$dir/printed.txt" -P "$dir/passthrough.ppd" >/dev/null 2>&1 &&
        lpadmin -d ochess_test >/dev/null 2>&1 &&
        lpstat -d 2>/dev/null | grep -q ochess_test; then
        ready=1
        break
    fi
    sleep 0.05
done
if [ -z "$ready" ]; then
    echo "start.sh: the scheduler did not come up; see $dir/log" >&2
    kill "$pid" 2>/dev/null
    exit 1
fi

echo "CUPS_SERVER=127.0.0.1:$port"
echo "CUPS_PID=$pid"
echo "CUPS_DIR=$dir"
echo "CUPS_OUTPUT=$dir/printed.txt"
