# Sourced by the real-window scripts: the editor runs with a home, settings and
# runtime folder of its own inside the scratch folder $scratch, on the X display.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/config" XDG_DATA_HOME="$scratch/home/data"
export XDG_RUNTIME_DIR="$scratch/home/runtime" DBUS_SESSION_BUS_ADDRESS=""
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
