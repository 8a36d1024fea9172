// The editors' playback on a thread of its own: the chain plays there whatever the window's
// thread does, and what the window shows of it arrives on the window's thread, in order.
#include "ui/main/engine_player.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "chains/chain_store.h"
#include "midi/midi_sender.h"

namespace elq::ui {
namespace {

// Records what is sent and on which thread; lets the test wait for the silence at the end.
class ThreadRecordingSender : public MidiSender {
  public:
    int CurrentOutPort() const override { return 0; }
    void SetCurrentOutPort(int) override {}
    int FirstSelectedOutPort() const override { return 0; }
    void SendShort(uint32_t message) override {
        const std::lock_guard lock(mutex_);
        sent.push_back(message);
        threads.insert(std::this_thread::get_id());
    }
    void SendHexText(const std::string&) override {}
    void Silence() override {
        const std::lock_guard lock(mutex_);
        ++silences;
        threads.insert(std::this_thread::get_id());
        silenced_.notify_all();
    }
    // False only when playback hangs.
    bool WaitForSilence() {
        std::unique_lock lock(mutex_);
        return silenced_.wait_for(lock, std::chrono::seconds(10), [this] { return silences > 0; });
    }

    std::vector<uint32_t> sent;
    std::set<std::thread::id> threads;
    int silences = 0;

  private:
    std::mutex mutex_;
    std::condition_variable silenced_;
};

class RecordingView : public PlaybackView {
  public:
    void EventPlayed(Pointer) override { Record("played"); }
    void PlaybackStopped() override { Record("stopped"); }

    std::vector<std::string> calls;
    std::set<std::thread::id> threads;

  private:
    void Record(const char* call) {
        calls.emplace_back(call);
        threads.insert(std::this_thread::get_id());
    }
};

class EnginePlayerTest : public ::testing::Test {
  protected:
    EnginePlayerTest() { thread.start(); }
    ~EnginePlayerTest() override {
        thread.quit();
        thread.wait();
    }
    void Add(int32_t ticks) {
        store.InsertAfter(1, store.FindPosition(ticks, 1), ticks, 176, 7, 1, "", 0, 1, true);
    }

    ChainStore store;
    FakeClock clock;
    ThreadRecordingSender sender;
    RecordingView view;
    QThread thread;
};

TEST_F(EnginePlayerTest, PlaysOnItsThreadAndReportsOnTheWindowsThread) {
    Add(0);
    Add(480);
    EnginePlayer player(store, sender, clock, thread);
    ASSERT_TRUE(player.Play(1, view));
    EXPECT_FALSE(player.Play(1, view));  // one playback at a time
    // The whole chain plays while this thread serves no events at all.
    ASSERT_TRUE(sender.WaitForSilence());
    EXPECT_EQ(sender.sent.size(), 2u);
    ASSERT_EQ(sender.threads.size(), 1u);
    EXPECT_NE(*sender.threads.begin(), std::this_thread::get_id());
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(player.Playing());  // until the window has heard that it stopped

    ASSERT_TRUE(QTest::qWaitFor([&] { return !player.Playing(); }, 10'000));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"played", "played", "stopped"}));
    EXPECT_EQ(view.threads, (std::set{std::this_thread::get_id()}));
}

TEST_F(EnginePlayerTest, StopAndWaitReturnsSilencedAndDropsWhatIsStillOnItsWay) {
    Add(0);
    Add(480 * 100'000);  // far away
    EnginePlayer busy(store, sender, clock, thread, [] { return false; });
    EXPECT_FALSE(busy.Play(1, view));  // a program runs

    EnginePlayer player(store, sender, clock, thread);
    ASSERT_TRUE(player.Play(1, view));
    player.StopAndWait();
    EXPECT_FALSE(player.Playing());
    EXPECT_EQ(sender.silences, 1);
    EXPECT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(view.calls, std::vector<std::string>{"stopped"});
    QCoreApplication::processEvents();
    EXPECT_EQ(view.calls, std::vector<std::string>{"stopped"});  // no note after the stop
    ASSERT_TRUE(player.Play(1, view));                           // and it plays again
    player.StopAndWait();
    EXPECT_EQ(sender.silences, 2);
}

}  // namespace
}  // namespace elq::ui
