#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <thread>

namespace testsupport {

struct KillReport {
    int runs = 0;
    // Runs after which the stored profile was not one of the two it may be.
    int lost = 0;
    // Saves the children reported done, in all.
    int64_t saves = 0;
};

// Kills a saving process at random moments, `runs` times. Each run forks a child that saves one profile after
// another, `save`(number) with a number that grows by one each save, and tells the parent each number it saved;
// the parent kills it with SIGKILL after a random wait of up to `maxWait` and asks `stored`() which number the
// stored profile holds (-1 when none loads). That must be the last number the child reported saved or the one it
// was saving; before the child's first report, the last reported is what the previous run found.
inline KillReport KillSaves(int runs, uint32_t seed, std::chrono::microseconds maxWait,
                            const std::function<bool(int)>& save, const std::function<int()>& stored) {
    KillReport report;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int64_t> waitMicros(0, maxWait.count());
    int found = stored();
    for (int run = 0; run < runs; ++run) {
        const int first = 1000 + run * 100000;
        int fds[2];
        if (::pipe(fds) != 0) break;
        const pid_t child = ::fork();
        if (child < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            break;
        }
        if (child == 0) {
            ::close(fds[0]);
            for (int number = first;; ++number) {
                if (!save(number)) continue;
                if (::write(fds[1], &number, sizeof number) != static_cast<ssize_t>(sizeof number)) ::_exit(1);
            }
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(waitMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        int lastReported = found;
        int underWay = first;
        int number = 0;
        while (::read(fds[0], &number, sizeof number) == static_cast<ssize_t>(sizeof number)) {
            lastReported = number;
            underWay = number + 1;
            ++report.saves;
        }
        ::close(fds[0]);
        ++report.runs;
        found = stored();
        if (found != lastReported && found != underWay) ++report.lost;
    }
    return report;
}

}  // namespace testsupport
