/*
 * Turns a Configuration into the elq.cfg layout and back, and reads and writes that file in a
 * given folder. Encoding writes the signature, format number, both flag arrays and the two
 * length-prefixed folders. Decoding walks the same order with a FieldReader and stops at the first
 * incomplete field, so a short file updates only the fields it holds. ReadConfiguration sorts the
 * outcome into first start, unreadable, not a configuration, or read. Writing goes through
 * WriteFileSafely.
 */
#include "session/configuration.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "base/byte_fields.h"

namespace elq {

namespace {

using config_file::kMaxFolderBytes;

std::string_view Storable(const std::string& folder) {
    // An over-long folder becomes empty rather than cut, so the int16 length field never overflows
    // and no shortened path is stored.
    return folder.size() <= kMaxFolderBytes ? std::string_view(folder) : std::string_view();
}

// Reads the flags that are complete; the rest keep their values. False when the bytes ended.
template <typename Flag, size_t N>
bool ReadFlags(FieldReader& reader, std::array<Flag, N>& flags) {
    for (Flag& flag : flags) {
        // sizeof(Flag) picks the field width: 2 bytes for the int16 in-port flags, 4 for the int32
        // out-port flags.
        std::optional<int32_t> value = reader.Int(sizeof(Flag));
        if (!value) return false;
        flag = static_cast<Flag>(*value);
    }
    return true;
}

}  // namespace

Configuration StartConfiguration(const std::string& startFolder) {
    Configuration config;
    config.ProgramFolder = startFolder;
    config.MidiFileFolder = startFolder;
    return config;
}

std::string EncodeConfiguration(const Configuration& config) {
    std::string out(config_file::kSignature);
    PutLittleEndian(out, static_cast<uint32_t>(config_file::kFormat), 2);
    for (int16_t flag : config.InPortSelected)
        PutLittleEndian(out, static_cast<uint32_t>(flag), 2);
    for (int32_t flag : config.OutPortSelected)
        PutLittleEndian(out, static_cast<uint32_t>(flag), 4);
    PutText(out, Storable(config.ProgramFolder));
    PutText(out, Storable(config.MidiFileFolder));
    return out;
}

bool DecodeConfiguration(std::string_view bytes, Configuration& config) {
    if (!bytes.starts_with(config_file::kSignature)) return false;
    FieldReader reader(bytes.substr(config_file::kSignature.size()));
    // Past the signature, a short file still counts as a configuration: the result is true, with
    // the fields read so far.
    if (!reader.Int(2)) return true;  // the format number is not checked
    if (!ReadFlags(reader, config.InPortSelected)) return true;
    if (!ReadFlags(reader, config.OutPortSelected)) return true;
    std::optional<std::string> programFolder = reader.Text();
    if (!programFolder) return true;
    config.ProgramFolder = std::move(*programFolder);
    // MidiFileFolder comes last, so a missing or damaged length here only leaves it as it was.
    if (std::optional<std::string> midiFolder = reader.Text()) {
        config.MidiFileFolder = std::move(*midiFolder);
    }
    return true;
}

ConfigurationReadResult ReadConfiguration(const std::string& folder, Configuration& config) {
    const std::string path = folder + std::string(config_file::kFileName);
    std::error_code error;
    // Only a clear "absent" answer means first start; when exists itself fails, the read below
    // reports the error.
    if (!std::filesystem::exists(path, error) && !error) return {ConfigurationRead::FirstStart, {}};
    std::string bytes;
    if (Status read = ReadFileBytes(path, bytes); !read.ok()) {
        return {ConfigurationRead::Unreadable, read};
    }
    if (!DecodeConfiguration(bytes, config)) {
        return {ConfigurationRead::NotConfiguration,
                Status::Error(std::string(kNotConfigurationMessage))};
    }
    return {ConfigurationRead::Read, {}};
}

Status WriteConfiguration(const std::string& folder, const Configuration& config) {
    return WriteFileSafely(folder + std::string(config_file::kFileName),
                           EncodeConfiguration(config));
}

}  // namespace elq
