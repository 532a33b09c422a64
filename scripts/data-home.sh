# Sourced by the install command and its steps: the plug-in's data folder for the target user.
# XDG_DATA_HOME when set and not blank, else ~/.local/share. XDG_DATA_HOME belongs to whoever
# runs this, so it only counts when that is the target user: under sudo it would be root's.
murlo_data_home() {   # murlo_data_home TARGET-HOME TARGET-USER
    local xdg="${XDG_DATA_HOME:-}"
    if [ "$2" = "$(id -un)" ] && [ -n "${xdg//[[:space:]]/}" ]; then
        echo "$xdg"
    else
        echo "$1/.local/share"
    fi
}
