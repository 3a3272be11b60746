#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it into a temporary root and starts the
# program from there as an installed one: a fresh home, Qt offscreen, the system's data folders in
# the root. Usage: check_package.sh BUILD_DIR
set -euo pipefail
build_dir="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

work="$(mktemp -d)"
pid="" # the started program's own process id, ended on every way out
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# The package, as the README tells a user to build it.
(cd "$build_dir" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb="${debs[0]}"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
[[ ", $depends," == *", qt6-translations-l10n,"* ]] || fail "qt6-translations-l10n is not a dependency"
[[ "$depends" == *"libqt6widgets6"* ]] || fail "the computed dependencies lack libqt6widgets6"
[[ ", $depends," == *", hunspell-ru,"* ]] || fail "hunspell-ru (the spelling dictionary) is not a dependency"
[[ "$depends" == *"libhunspell-1.7-0"* ]] || fail "the computed dependencies lack libhunspell-1.7-0"
# The libraries linked only into the program's modules, found by the scan of the modules.
for library in libqpdf29 libzip4 libxlsxwriter4 libqt6printsupport6 libsqlite3-0 libstemmer0d; do
  [[ "$depends" == *"$library"* ]] || fail "the computed dependencies lack $library"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
program="$root/usr/bin/koviron"
[ -x "$program" ] || fail "no executable at /usr/bin/koviron"
# Looked for in ../lib/koviron from the program's folder, each loaded when its command first needs it.
for module in libkovir_docx_zip.so libkovir_pdf_join.so libkovir_printing.so libkovir_report_xlsx.so \
  libkovir_spelling.so libkovir_text_index.so; do
  [ -f "$root/usr/lib/koviron/$module" ] || fail "no module at /usr/lib/koviron/$module"
done
[ -f "$root/usr/share/kovir/Help.html" ] || fail "no help page at /usr/share/kovir/Help.html"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/koviron.svg" ] || fail "no icon"

# The menu entry: valid, and naming what the package ships.
desktop="$root/usr/share/applications/koviron.desktop"
[ -f "$desktop" ] || fail "no .desktop file"
report="$(desktop-file-validate "$desktop" 2>&1)" || { echo "$report"; fail "desktop-file-validate"; }
[ -n "$report" ] && echo "$report"
if grep -qE '(error|warning):' <<<"$report"; then fail "desktop-file-validate complains"; fi
for line in 'Type=Application' 'Name=Ковирон' 'Categories=Office;MedicalSoftware;' 'Exec=koviron' 'Icon=koviron'; do
  grep -qxF "$line" "$desktop" || fail "the .desktop file lacks the line $line"
done

# The unpacked program with a home of its own, through env, which becomes the program: started in
# the background, its $! is the program's own pid. LC_ALL=C: Qt speaks Russian whatever the locale.
program_in() { # home: prints nothing, fills the array "command"
  local home="$1"
  mkdir -p "$home"
  command=(env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
    XDG_CACHE_HOME="$home/.cache" XDG_DATA_DIRS="$root/usr/share" XDG_RUNTIME_DIR="$work/run"
    XDG_CONFIG_DIRS="$work/etc-xdg" QT_QPA_PLATFORM=offscreen LC_ALL=C "$program")
}
run_in() { # home, arguments...
  program_in "$1"; shift
  "${command[@]}" "$@"
}
# Waits for a condition (a command) at most the given seconds, polling; fails when it never holds.
await() { # seconds, what, command...
  local seconds="$1" what="$2"; shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ -z "$pid" ] || kill -0 "$pid" 2>/dev/null || { cat "$work/run.log"; fail "the program ended before $what"; }
    [ "$SECONDS" -lt "$deadline" ] || fail "no $what after $seconds s"
    sleep 0.05
  done
}
mkdir -p "$work/run" && chmod 700 "$work/run"
expect_check() { # name, expected stdout, home, arguments...
  local name="$1" expected="$2"; shift 2
  local got
  got="$(run_in "$@" --check-start 2>"$work/err")" || { cat "$work/err"; fail "$name: --check-start failed"; }
  [ "$got" = "$expected" ] || { printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$got"; fail "$name"; }
}
help="help-page: $root/usr/share/kovir/Help.html"

# 1. A fresh home: the data live in Documents/Ковирон, made at start with "Док" and "Прот" in it.
home="$work/home"
expect_check "fresh home" "data-folder: $home/Documents/Ковирон
$help
qt-translations: ru" "$home"
[ -d "$home/Documents/Ковирон/Док/Прот" ] || fail "Документы/Ковирон/Док/Прот was not made"
[ ! -e "$root/usr/bin/Док" ] || fail "the installed program wrote beside itself"

# 2. The data_dir setting points at a shared folder, typed by hand, a comma and all. Without its
# journal it may be a share that is not mounted: the check says so, fails and makes nothing there.
share="$work/Общая папка, корпус 2"
mkdir -p "$share" "$home/.config/kovir"
printf '[Settings]\ndata_dir=%s\n' "$share" >"$home/.config/kovir/kovir.ini"
if run_in "$home" --check-start >"$work/out.txt" 2>"$work/err"; then
  fail "a shared folder without its journal passed the check"
fi
message="В папке данных $share нет журнала отделения. Если это папка на сервере, она, возможно, не подключена."
[ "$(cat "$work/err")" = "$message" ] || { cat "$work/err"; fail "the message for a folder without its journal"; }
[ -z "$(ls -A "$share")" ] || fail "the check wrote into a shared folder without its journal"
mkdir -p "$share/Док/Прот"
expect_check "data_dir setting" "data-folder: $share
$help
qt-translations: ru" "$home"

# 3. --data wins over the setting.
mkdir -p "$work/other/Док"
expect_check "--data" "data-folder: $work/other
$help
qt-translations: ru" "$home" --data "$work/other"

# 4. A configured folder that is missing (a share not mounted) is reported and not made.
if run_in "$home" --data "$work/missing" --check-start >"$work/out.txt" 2>"$work/err"; then
  fail "a missing data folder passed the check"
fi
message="Папка данных $work/missing не найдена. Журнал и протоколы не смогут быть сохранены."
[ "$(cat "$work/err")" = "$message" ] || { cat "$work/err"; fail "the message for a missing data folder"; }
[ ! -e "$work/missing" ] || fail "the missing data folder was made"

# 5. A real start, not a check: the program makes its data folder and keeps running; its draft's
# lock, taken once its event loop runs, tells that it is up.
home2="$work/home2"
program_in "$home2"
"${command[@]}" >"$work/run.log" 2>&1 &
pid=$!
await 20 "data folder" test -d "$home2/Documents/Ковирон/Док/Прот"
drafts_locked() { compgen -G "$home2/.local/share/kovir/kovir/drafts/draft-$pid-*.lock" >/dev/null; }
await 20 "draft lock" drafts_locked
kill -0 "$pid" 2>/dev/null || { cat "$work/run.log"; fail "the program ended soon after start"; }
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
# Nothing of the unpacked program runs on after the test.
if pgrep -f -- "$program" >/dev/null; then fail "the started program still runs"; fi
echo "package checked: $(basename "$deb")"
