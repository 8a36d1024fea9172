// The watching thread of InterruptWatch, in a child process: the first Ctrl-C asks to stop, a
// second one or a SIGTERM silences and ends the process by that signal.
#include "app/interrupt_watch.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace elq::app {
namespace {

// A child that watches and reports each action as one letter on a pipe: r ready, s stop,
// q silence.
class WatchingChild {
  public:
    WatchingChild() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int out = fds[1];
            InterruptWatch watch;
            watch.Watch({[out] { Say(out, 's'); }, [out] { Say(out, 'q'); }});
            Say(out, 'r');
            while (true)
                pause();
        }
        close(fds[1]);
        from_ = fds[0];
    }
    ~WatchingChild() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (from_ >= 0) close(from_);
    }

    // The next letter, or '-' when none comes within 10 s (a hang guard, not a timing check).
    char Next() {
        pollfd wait{from_, POLLIN, 0};
        char letter = '-';
        if (poll(&wait, 1, 10'000) == 1 && read(from_, &letter, 1) != 1) letter = '-';
        return letter;
    }
    void Send(int signal) { kill(pid_, signal); }
    // The signal that ended the child, or 0 when it did not end by one.
    int EndingSignal() {
        int status = 0;
        if (waitpid(pid_, &status, 0) != pid_) return 0;
        reaped_ = true;
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

  private:
    static void Say(int out, char letter) {
        [[maybe_unused]] const ssize_t written = write(out, &letter, 1);
    }

    pid_t pid_ = -1;
    int from_ = -1;
    bool reaped_ = false;
};

TEST(InterruptWatchTest, SecondCtrlCSilencesAndEndsTheProcess) {
    WatchingChild child;
    ASSERT_EQ(child.Next(), 'r');
    child.Send(SIGINT);
    EXPECT_EQ(child.Next(), 's');
    child.Send(SIGINT);
    EXPECT_EQ(child.Next(), 'q');
    EXPECT_EQ(child.EndingSignal(), SIGINT);
}

TEST(InterruptWatchTest, SigtermSilencesAndEndsTheProcessAtOnce) {
    WatchingChild child;
    ASSERT_EQ(child.Next(), 'r');
    child.Send(SIGTERM);
    EXPECT_EQ(child.Next(), 'q');
    EXPECT_EQ(child.EndingSignal(), SIGTERM);
}

}  // namespace
}  // namespace elq::app
