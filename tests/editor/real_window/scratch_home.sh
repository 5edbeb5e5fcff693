# Sourced by the real-window scripts: the editor runs with a home, settings and
# runtime folder of its own inside the scratch folder $scratch, on the X display.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/config" XDG_DATA_HOME="$scratch/home/data"
export XDG_RUNTIME_DIR="$scratch/home/runtime" DBUS_SESSION_BUS_ADDRESS=""
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
# The window draws without GL. Mesa's driver, which Qt's X plugin would otherwise load,
# leaves an allocation at exit that LeakSanitizer reports but cannot name, the driver
# being unloaded by then (Debian's mesa 22.3.6-1+deb12u2).
export QT_XCB_GL_INTEGRATION=none
# The same interface font on every machine, whatever text fonts are installed.
export FONTCONFIG_FILE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/fonts.conf"
# The start-up dialog would stand between the scripts and the window: it stays off
# unless the settings file a script wrote names it.
settings_file="$XDG_DATA_HOME/orvanth/orvanth/settings.ini"
mkdir -p "$(dirname "$settings_file")"
if ! grep -q '^startup_dialog=' "$settings_file" 2>/dev/null; then
    printf '\n[ui]\nstartup_dialog=false\n' >> "$settings_file"
fi
# A fresh settings file would choose a layout by screen size; the scripts find the
# canvas and the docks where the form puts them unless their settings name a layout.
if ! grep -q '^layout=' "$settings_file" 2>/dev/null; then
    printf '\n[ui]\nlayout=-1\n' >> "$settings_file"
fi
