// A chain, a filter, patch names and an undo history around one event list page.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chains/chain_history.h"
#include "chains/chain_store.h"
#include "ui/events/event_page.h"

namespace elq::ui::test {

// Names for indices 0 to 127, so index i reads "Patch i"; the page is built with this list.
inline std::vector<std::string> PatchNames() {
    std::vector<std::string> names;
    for (int i = 0; i < 128; ++i)
        names.push_back("Patch " + std::to_string(i));
    return names;
}

class PageTest : public ::testing::Test {
  protected:
    static constexpr int kChain = 3;

    PageTest() { store.SetCurrentChain(1); }  // another chain is current: the page says which

    // Each event goes into chain kChain after the position FindPosition returns for its ticks.
    Pointer Add(int32_t ticks, int status, int d1 = 0, int d2 = 0, const std::string& text = "",
                int track = 1) {
        return store.InsertAfter(kChain, store.FindPosition(ticks, kChain), ticks, status, d1, d2,
                                 text, 0, track, true);
    }
    // Statuses 144 + channel and 128 + channel are MIDI note-on and note-off. The off gets
    // velocity 0, and the two are linked through Partner both ways, so the off event must exist
    // before the on event can point at it.
    Pointer AddNote(int32_t on, int32_t off, int key = 60, int velocity = 100, int channel = 0,
                    int track = 1) {
        const Pointer p = Add(on, 144 + channel, key, velocity, "", track);
        store.Event(p).Partner = Add(off, 128 + channel, key, 0, "", track);
        store.Event(store.Event(p).Partner).Partner = p;
        return p;
    }
    // Controllers numbered by their value, one every 10 ticks.
    void AddControllers(int count) {
        // Status 176 is a MIDI control change on channel 0, controller 7; count 3 gives values 1,
        // 2 and 3 at ticks 10, 20 and 30.
        for (int i = 1; i <= count; ++i)
            Add(i * 10, 176, 7, i);
    }
    const EventRow& Row(int r) const { return page.Row(r); }
    std::string Cell(int r, Column c) const { return page.Row(r).Cell(c); }
    const ChainEvent& At(int r) const { return store.Event(page.Row(r).pointer); }
    // Counts rows from the top until the first empty one or kRows, whichever comes first.
    int ShownRows() const {
        int n = 0;
        while (n < kRows && !page.Row(n).Empty())
            ++n;
        return n;
    }

    ChainStore store;
    EventFilter filter;
    std::vector<std::string> names = PatchNames();
    ChainHistory history;
    // Declared last because members are built in declaration order, and the page is handed store,
    // filter, names and history.
    EventPage page{store, kChain, filter, names, history};
};

}  // namespace elq::ui::test
