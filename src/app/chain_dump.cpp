/*
 * Writes a chain as text for people and scripts: a header line, then one tab-separated line per
 * event in chain order. DumpChain makes two passes over the chain. The first gives each event a
 * 1-based line number, indexed by its pointer. The second writes the fields and turns each partner
 * pointer into its partner's line number. AppendEscaped keeps text fields on one line and free of
 * bare tabs.
 */
#include "app/chain_dump.h"

#include <charconv>
#include <vector>

namespace elq::app {
namespace {

void AppendNumber(std::string& out, int64_t value) {
    // 24 characters hold any int64_t: at most 19 digits and a sign.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void AppendField(std::string& out, int64_t value) {
    AppendNumber(out, value);
    out.push_back('\t');
}

}  // namespace

// Escaping the backslash itself keeps the form reversible: byte 7 becomes "\x07", byte 233 becomes
// "\xE9", and a literal backslash becomes "\\".
void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (byte) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (byte >= 32 && byte <= 126) {
                    out.push_back(c);
                } else {
                    out += "\\x";
                    out.push_back(kHex[byte >> 4]);
                    out.push_back(kHex[byte & 0x0F]);
                }
        }
    }
}

std::string DumpChain(const ChainStore& store, int chain) {
    // Line number of every event of the chain, by pointer.
    std::vector<int32_t> lineOf(static_cast<size_t>(store.PoolTop()) + 1, 0);
    // The first pass sets lineOf only for this chain's events, so any other pointer maps to 0.
    int32_t lines = 0;
    for (Pointer p = store.First(chain); ChainStore::IsEventPointer(p); p = store.Event(p).Next) {
        lineOf[static_cast<size_t>(p)] = ++lines;
    }
    const ChainHeader& header = store.Header(chain);
    std::string out = "format ";
    AppendNumber(out, header.FileType);
    out += " division ";
    AppendNumber(out, header.Division);
    out += " events ";
    AppendNumber(out, lines);
    // The word "ends" is written only when there is at least one track end.
    if (!header.TrackEnds.empty()) out += " ends";
    for (const int32_t end : header.TrackEnds) {
        out.push_back(' ');
        AppendNumber(out, end);
    }
    out.push_back('\n');
    // Reserves a rough 24 bytes per event line to save regrowing the string.
    out.reserve(out.size() + static_cast<size_t>(lines) * 24);
    for (Pointer p = store.First(chain); ChainStore::IsEventPointer(p); p = store.Event(p).Next) {
        const ChainEvent& event = store.Event(p);
        // A partner in another chain prints 0, because the first pass numbered only this chain's
        // events.
        const bool partnerHere = store.IsValidPointer(event.Partner) && event.Partner > 0;
        AppendField(out, event.Ticks);
        AppendField(out, event.Track);
        AppendField(out, event.Status);
        AppendField(out, event.Data1);
        AppendField(out, event.Data2);
        AppendField(out, partnerHere ? lineOf[static_cast<size_t>(event.Partner)] : 0);
        AppendEscaped(out, event.Text);
        out.push_back('\n');
    }
    return out;
}

}  // namespace elq::app
