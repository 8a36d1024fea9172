// The editors' playback for window tests: an engine thread of the test's own, and a fake clock
// that keeps that thread in step with the window.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <functional>

#include "base/clock.h"
#include "ui/main/engine_player.h"

namespace elq::test {

// Each sleep on another thread waits for one turn of the window's event loop and runs onSleep
// there, so that a test sees the window at every step of playback as a user would.
class WindowStepClock : public FakeClock {
  public:
    explicit WindowStepClock(int64_t startUs = 0) : FakeClock(startUs) {}
    void SleepUntilUs(int64_t us) override {
        FakeClock::SleepUntilUs(us);
        const auto step = [this] {
            if (onSleep) onSleep(NowUs());
        };
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            step();
        } else {
            QMetaObject::invokeMethod(QCoreApplication::instance(), step,
                                      Qt::BlockingQueuedConnection);
        }
    }
    std::function<void(int64_t)> onSleep;  // window thread
};

struct PlayerThread {
    PlayerThread(ChainStore& store, MidiSender& sender, Clock& clock)
        : player(store, sender, clock, thread) {
        thread.start();
    }
    ~PlayerThread() {
        player.Stop();
        WaitUntilStopped();
        thread.quit();
        thread.wait();
    }
    // Serves the window until playback has stopped; false when it goes on for a minute.
    bool WaitUntilStopped() {
        if (!player.Playing()) return true;
        QEventLoop loop;
        QObject::connect(&player, &ui::EnginePlayer::stopped, &loop, &QEventLoop::quit);
        QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
        loop.exec();
        return !player.Playing();
    }

    QThread thread;
    ui::EnginePlayer player;
};

}  // namespace elq::test
