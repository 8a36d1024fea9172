// The user's configuration folder, where elq.cfg and the user's own patches.ini live.
#pragma once

#include <string>

#include "base/status.h"

namespace elq {

// "$XDG_CONFIG_HOME/elqworks/" when xdgConfigHome is an absolute path, otherwise
// "home/.config/elqworks/". Either argument may be null. Empty when no home is known.
std::string ConfigurationFolderFor(const char* xdgConfigHome, const char* home);

// The folder for this user, from the environment (the password database when HOME is unset).
std::string ConfigurationFolder();

// "$XDG_STATE_HOME/elqworks/recovery/" when xdgStateHome is an absolute path, otherwise
// "home/.local/state/elqworks/recovery/": where copies of unsaved work are kept. Empty when no
// home is known.
std::string RecoveryFolderFor(const char* xdgStateHome, const char* home);
std::string RecoveryFolder();

// Creates folder and its parents when missing.
Status CreateConfigurationFolder(const std::string& folder);

}  // namespace elq
