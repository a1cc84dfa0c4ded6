#!/bin/sh
# Three headless launches on one data folder whose remote configuration holds 1: the first reads
# the in-app default 3, the second the value the first fetched, the third (the file gone, as
# without network) keeps 0.
set -eu
tintoss=$1
fixtures=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
echo '{"AdAfterLevels": 1}' > "$data/remote_config.json"
launch() {
  "$tintoss" --headless --data-dir "$data" --scene "$fixtures/empty_scene.json" \
    --script "$fixtures/dump_after_level.txt" | sed -n 's/.*"AdsManager.afterLevel":\(-\{0,1\}[0-9]*\).*/\1/p'
}
first=$(launch)
second=$(launch)
rm "$data/remote_config.json"
third=$(launch)
echo "afterLevel per launch: $first $second $third"
[ "$first $second $third" = "3 1 0" ]
