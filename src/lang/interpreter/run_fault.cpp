#include "lang/interpreter/run_fault.h"

#include <string_view>
#include <utility>

namespace elq::lang {

RunFault LocateFault(const CompiledProgram& program, int32_t instruction, std::string message) {
    RunFault fault;
    fault.status = Status::Error(std::move(message));
    // An index of 0 or one past the end of the source table gives a fault with only its message,
    // with section and line left at 0.
    if (instruction < 1 || static_cast<size_t>(instruction) >= program.sources.size()) {
        return fault;
    }
    const SourceLine& source = program.sources[static_cast<size_t>(instruction)];
    fault.section = source.section;
    fault.line = source.line;
    fault.offset = source.span.offset;
    fault.length = source.span.length;
    const std::string_view text = program.texts[static_cast<size_t>(source.section)];
    // Checking the span against the section's text keeps substr from starting past its end; when
    // it fails, lineText stays empty.
    if (source.span.offset + source.span.length <= text.size()) {
        fault.lineText = std::string(TrimLeft(text.substr(source.span.offset, source.span.length)));
    }
    return fault;
}

std::string FaultLocation(const RunFault& fault) {
    return std::string(kSectionNames[static_cast<size_t>(fault.section)]) + " line " +
           std::to_string(fault.line) + ": " + fault.lineText;
}

std::string FaultText(const RunFault& fault) {
    return fault.status.message() + " in " + FaultLocation(fault);
}

}  // namespace elq::lang
