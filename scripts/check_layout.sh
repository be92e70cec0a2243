#!/usr/bin/env bash
# Keeps docs/ARCHITECTURE.md true of the code: each room includes only what its row allows (the
# rooms before it, in the order engine <- plot <- rules <- setup <- figure <- window <- app), the
# rooms before figure/ include no Qt and figure/ no widgets; every path the document names exists,
# and every source file of the rooms is named there, by its name or by a group such as
# `frm_*.cpp`. Prints each fault and exits 1 if there is one.
# Usage: scripts/check_layout.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

doc=docs/ARCHITECTURE.md
rooms=(engine plot rules setup figure window app)
# What each room's files may include of the rooms, as the document's table says.
declare -A allowed=(
    [engine]="engine"
    [plot]="engine plot"
    [rules]="engine plot rules"
    [setup]="engine plot rules setup"
    [figure]="engine plot setup figure"
    [window]="engine plot rules setup figure window"
    [app]="engine plot rules setup figure window app"
)
# The toolkit, inside window/, takes only these of the rooms (patterns).
toolkit_allowed=("window/toolkit/*" "plot/raster.h" "plot/color_scale.h")
# Besides the handlers (frm_*.cpp), only these files of window/ include the form.
form_users=("accessibility.cpp")

faults=0
fault() {
    echo "check_layout: $*" >&2
    faults=$((faults + 1))
}

is_room() {
    local room
    for room in "${rooms[@]}"; do [[ $room == "$1" ]] && return 0; done
    return 1
}

matches_any() {
    local value=$1 pattern
    shift
    for pattern in "$@"; do
        # shellcheck disable=SC2053 # the pattern is a glob on purpose
        [[ $value == $pattern ]] && return 0
    done
    return 1
}

sources_of() {
    find "$1" \( -name '*.cpp' -o -name '*.h' \) -type f | sort
}

quoted_includes() {
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"
}

angled_includes() {
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$1"
}

widget_headers=""
for dir in /usr/include/*/qt6/QtWidgets /usr/include/qt6/QtWidgets; do
    if [[ -d $dir ]]; then
        widget_headers=$dir
        break
    fi
done

check_includes() {
    local room=$1 file path first
    while IFS= read -r file; do
        while IFS= read -r path; do
            first=${path%%/*}
            if ! is_room "$first"; then continue; fi
            if [[ $file == window/toolkit/* ]]; then
                if ! matches_any "$path" "${toolkit_allowed[@]}"; then
                    fault "$file includes $path: the toolkit takes only ${toolkit_allowed[*]}"
                fi
            elif [[ " ${allowed[$room]} " != *" $first "* ]]; then
                fault "$file includes $path: $room/ may include only ${allowed[$room]}"
            fi
        done < <(quoted_includes "$file")
        while IFS= read -r path; do
            case $room in
            engine | plot | rules | setup)
                if [[ $path == Q* ]]; then fault "$file includes <$path>: $room/ has no Qt"; fi
                ;;
            figure)
                if [[ $path == QtWidgets/* ]] ||
                    [[ -n $widget_headers && $path == Q* && -e $widget_headers/$path ]]; then
                    fault "$file includes <$path>: figure/ has no widgets"
                fi
                ;;
            esac
        done < <(angled_includes "$file")
    done < <(sources_of "$room")
    return 0
}

check_form_users() {
    local file name
    for file in window/*.cpp window/*.h; do
        name=${file##*/}
        if [[ $name == frm_* ]] || matches_any "$name" "${form_users[@]}"; then continue; fi
        if quoted_includes "$file" | grep -qx 'window/frm_zephyl.h'; then
            fault "$file includes window/frm_zephyl.h: only frm_*.cpp and ${form_users[*]} do"
        fi
    done
    return 0
}

# The paths the document names, a trailing full stop or comma dropped.
named_paths() {
    grep -oE '(\.ci|app|bench|cmake|docs|engine|examples|figure|fuzz|packaging|plot|rules|scripts|setup|tests|window)/[A-Za-z0-9_./*-]*' "$doc" |
        sed 's/[.,]*$//' | sort -u
}

check_named_paths() {
    local path
    while IFS= read -r path; do
        if [[ $path == *'*'* ]]; then
            if ! compgen -G "$path" >/dev/null; then fault "$doc names $path, which matches no file"; fi
        elif [[ ! -e $path ]]; then
            fault "$doc names $path, which does not exist"
        fi
    done < <(named_paths)
    return 0
}

check_every_file_named() {
    local words groups room file name stem
    # The words in `code` spans, and the spans that are groups of files (`explore_*.cpp`).
    local tick='`'
    words=$(grep -oE "${tick}[^${tick}]*${tick}" "$doc" | grep -oE '[A-Za-z0-9_]+' | sort -u)
    groups=$(grep -oE "${tick}[^${tick}]*[*][^${tick}]*${tick}" "$doc" | tr -d "$tick" | sort -u)
    for room in "${rooms[@]}"; do
        while IFS= read -r file; do
            name=${file##*/}
            stem=${name%.*}
            if grep -qxF "$stem" <<<"$words"; then continue; fi
            # shellcheck disable=SC2086 # the groups are words on purpose
            if matches_any "$stem.cpp" $groups || matches_any "$stem.h" $groups ||
                matches_any "$file" $groups; then
                continue
            fi
            fault "$file is not named in $doc (add it to its room's row or a reading list)"
        done < <(sources_of "$room")
    done
    return 0
}

for room in "${rooms[@]}"; do check_includes "$room"; done
check_form_users
check_named_paths
check_every_file_named

if ((faults > 0)); then
    echo "check_layout: $faults fault(s)" >&2
    exit 1
fi
echo "check_layout: the rooms, their includes and $doc agree"
