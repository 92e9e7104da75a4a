#!/usr/bin/env bash
# The sanitizers write each report of every process the tests run (the test
# programs and the programs they start, whose output the tests keep to
# themselves) into DIR. "clear" empties it before the tests; "check" fails
# when any process left a report, and shows each.
# Usage: reports.sh clear|check DIR
set -u
dir=$2
case $1 in
  clear)
    rm -rf "$dir" && mkdir -p "$dir"
    ;;
  check)
    shopt -s nullglob
    reports=("$dir"/*)
    ((${#reports[@]})) || { echo "no sanitizer report"; exit 0; }
    for r in "${reports[@]}"; do
      echo "== ${r##*/}"
      cat "$r"
    done
    echo "${#reports[@]} sanitizer reports"
    exit 1
    ;;
  *)
    echo "usage: reports.sh clear|check DIR" >&2
    exit 2
    ;;
esac
