# Sourced first by the real-window scripts, whose first three arguments are always
# ORVANTH SCRATCH SCREENSHOTS: names them, makes the screenshot folder and brings in
# the scratch home and the window helpers.
set -u
orvanth="$1"
scratch="$2"
shots="$3"
mkdir -p "$shots"
source "$(dirname "${BASH_SOURCE[0]}")/scratch_home.sh"
source "$(dirname "${BASH_SOURCE[0]}")/window_helpers.sh"
