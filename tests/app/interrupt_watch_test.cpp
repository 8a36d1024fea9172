// The watching thread of InterruptWatch, in a child process: the first Ctrl-C asks to stop, a
// second one or a SIGTERM silences and ends the process by that signal.
#include "app/interrupt_watch.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/safe_file.h"
#include "base/temp_folder.h"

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

// The temporary files of saves in the folder.
std::vector<std::string> Temporaries(const test::TempFolder& folder) {
    std::vector<std::string> names;
    for (const std::string& name : folder.Entries()) {
        if (name.starts_with(".big.mid.tmp")) names.push_back(name);
    }
    return names;
}

// A process saving one large file over and over, ended by a signal while a save is under way,
// leaves no temporary file: through the watching thread, and through the handler that main
// installs for a command without a watch.
TEST(InterruptWatchTest, EndingSignalsRemoveTheTemporaryFileOfASaveUnderWay) {
    const struct {
        const char* what;
        bool watch;
        int signal;
    } cases[] = {{"watching thread, SIGTERM", true, SIGTERM},
                 {"handler, SIGTERM", false, SIGTERM},
                 {"handler, SIGINT", false, SIGINT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        const pid_t child = fork();
        if (child == 0) {
            const std::string bytes(64 << 20, 'x');
            if (c.watch) {
                InterruptWatch watch;
                watch.Watch({});
                while (true)
                    (void)WriteFileSafely(folder.File("big.mid"), bytes);
            }
            RemoveTemporariesOnEndingSignals();
            while (true)
                (void)WriteFileSafely(folder.File("big.mid"), bytes);
        }
        // Waits until a save is under way (a hang guard bounds the looking, not a timing).
        bool seen = false;
        for (int look = 0; look < 10'000'000 && !seen; ++look)
            seen = !Temporaries(folder).empty();
        ASSERT_TRUE(seen);
        kill(child, c.signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal);
        EXPECT_TRUE(Temporaries(folder).empty());
    }
}

}  // namespace
}  // namespace elq::app
