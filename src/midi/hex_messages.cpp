/*
 * Splits the bytes that HexTextToBytes reads into MIDI messages, using one MessageSplitter. Take
 * either collects a system exclusive run from F0 through F7, or builds a short message from a
 * status byte and up to two data bytes. A short message is packed only when the next status byte,
 * an F0 or Finish flushes it.
 */
#include "midi/hex_messages.h"

#include "base/hex_text.h"
#include "midi/short_message.h"

namespace elq {

namespace {

class MessageSplitter {
  public:
    void Take(int byte) {
        if (byte == 0xF0) {
            FlushShort();
            collecting_ = true;
            sys_ex_.clear();
        }
        // While collecting, every byte joins the run, status bytes included. A run that no F7 ends
        // is dropped at Finish.
        if (collecting_) {
            sys_ex_.push_back(static_cast<uint8_t>(byte));
            if (byte == 0xF7) {
                messages_.push_back({0, std::move(sys_ex_)});
                sys_ex_.clear();
                collecting_ = false;
            }
            return;
        }
        if (byte > 127) {
            FlushShort();
            status_ = byte;
            filled_ = 0;
        } else if (filled_ < 2) {
            data_[filled_++] = byte;
        }
    }

    std::vector<HexMessage> Finish() {
        FlushShort();
        return std::move(messages_);
    }

  private:
    void FlushShort() {
        if (status_ > 0) {
            // For example, the bytes 90 3C followed by the end of the text pack status 0x90 with
            // data1 0x3C and data2 0.
            const int data1 = filled_ > 0 ? data_[0] : 0;
            const int data2 = filled_ > 1 ? data_[1] : 0;
            messages_.push_back({PackShort(status_, data1, data2), {}});
        }
        status_ = 0;
        filled_ = 0;
    }

    std::vector<HexMessage> messages_;
    std::vector<uint8_t> sys_ex_;
    bool collecting_ = false;
    int status_ = 0;
    int data_[2] = {0, 0};
    int filled_ = 2;  // before any status both data bytes count as filled
};

}  // namespace

std::vector<HexMessage> ParseHexMessages(std::string_view text) {
    MessageSplitter splitter;
    for (const char byte : HexTextToBytes(text))
        splitter.Take(static_cast<uint8_t>(byte));
    return splitter.Finish();
}

}  // namespace elq
