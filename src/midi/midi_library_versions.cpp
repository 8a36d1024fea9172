/*
 * Joins the version strings that the loaded ALSA and JACK libraries report at run time into one
 * line.
 */
#include "midi/midi_library_versions.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

namespace elq {

std::string MidiLibraryVersions() {
    return std::string("ALSA library ") + snd_asoundlib_version() + ", JACK " +
           jack_get_version_string();
}

}  // namespace elq
