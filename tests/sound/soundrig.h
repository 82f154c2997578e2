// SPDX-License-Identifier: MIT
// What the sound tests play against: a private PulseAudio server with only a null sink (the one
// tests/lib/pulse.sh starts for the scripts too), a recording of that sink's monitor with parec,
// and child processes ended by their pid.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rig {

using Clock = std::chrono::steady_clock;

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A child process with its output read as it comes; killed by its pid if still running.
class Child {
public:
    using Sink = std::function<void(const char*, std::size_t, Clock::time_point)>;
    // env entries NAME=VALUE are added to (or replace) this process's environment.
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
          const std::filesystem::path& errFile, Sink onOutput = {});
    ~Child();
    pid_t pid() const { return pid_; }
    void signal(int signal) const;
    // Waits for the end; false when it did not come within the timeout.
    bool waitExit(std::chrono::milliseconds timeout);
    int status() const { return status_; }
    Clock::time_point exitedAt() const { return exitedAt_; }
    std::string output();
    // Waits until the output holds a line starting with prefix; returns that line.
    std::string awaitLine(const std::string& prefix, std::chrono::milliseconds timeout);

private:
    pid_t pid_ = -1;
    int status_ = -1;
    bool exited_ = false;
    Clock::time_point exitedAt_;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable grown_;
    std::string output_;
};

class PulseServer {
public:
    // Who the server lets in: any client (as a desktop's own server lets its user in), or only
    // one that shows the server's cookie, which needs root (pulse_serve in tests/lib/pulse.sh).
    enum class Access { Anyone, Cookie };
    explicit PulseServer(Access access = Access::Anyone);  // started, with its socket answering
    ~PulseServer();
    void start();
    void kill();
    void pause() const;   // SIGSTOP: the server hangs with its socket open
    void resume() const;  // SIGCONT
    std::string address() const { return "unix:" + (dir_.path() / "native").string(); }
    // What a client needs in its environment to use this server and no other.
    std::vector<std::string> clientEnv() const;
    const std::filesystem::path& dir() const { return dir_.path(); }
    // The cookie a client shows to be let in, with Access::Cookie.
    std::filesystem::path cookie() const { return dir_.path() / "cookie"; }

private:
    Access access_;
    TempDir dir_;
    std::unique_ptr<Child> server_;
};

// The null sink's monitor, mono 16-bit at Rate, with the steady-clock time of every sample.
class Recorder {
public:
    static constexpr int Rate = 44100;
    explicit Recorder(const PulseServer& server);
    ~Recorder();
    void stop();
    std::vector<float> samples();
    // Each read stamps the newest sample with the time it arrived. A sample is dated by the
    // earliest such stamp among the reads that held it or came after, at worst a little late:
    // never by an earlier read, since a stretch the server skipped while it was starved would
    // then date everything after it too early.
    Clock::time_point timeOf(std::size_t sample);
    std::size_t sampleAt(Clock::time_point t);
    // Waits until the recording reaches the moment t; false if it has not within 30 s.
    [[nodiscard]] bool awaitTime(Clock::time_point t);

private:
    TempDir dir_;
    std::mutex mutex_;
    std::vector<std::int16_t> data_;
    std::string partial_;
    // The recording's start as each read dates it: the read's arrival less its samples so far.
    struct Read {
        std::size_t end;  // samples recorded once the read was in
        Clock::time_point zero;
    };
    std::vector<Read> reads_;
    Clock::time_point dateOf(std::size_t sample) const;  // under mutex_
    std::unique_ptr<Child> parec_;
};

// Where a sound starts in a recording: the moments whose next stretch matches the head of
// templ (normalised cross-correlation above 0.8), at least 50 ms apart.
std::vector<Clock::time_point> onsets(Recorder& recording, const std::vector<float>& templ,
                                      Clock::time_point from, Clock::time_point to);
// The best match of templ's head between two moments, as onsets scores it: what a cue that was
// not found came nearest to.
double bestMatch(Recorder& recording, const std::vector<float>& templ, Clock::time_point from,
                 Clock::time_point to);
// How far apart two cues must start for a recording to show both: one that starts nearer the
// one before sounds over its loudest part, and the two make one onset (the game's whirr, 110 ms
// long, is heard twice from 80 ms apart). A busy machine can bring a game timer's tick that
// close to the late one before it.
inline constexpr auto Resolution = std::chrono::milliseconds(90);
// The calls a recording can tell apart: those that come at least Resolution after the call
// before them, and the first.
std::vector<Clock::time_point> apart(const std::vector<Clock::time_point>& calls);
// The loudest sample between two moments, 0 to 1.
double peak(Recorder& recording, Clock::time_point from, Clock::time_point to);
// The first 40 ms of interleaved 16-bit samples, mixed to mono and resampled to Recorder::Rate.
std::vector<float> head(const std::vector<std::int16_t>& samples, int channels, int rate);
std::vector<float> head(const std::vector<float>& mono, int rate);

double ms(Clock::duration d);

}  // namespace rig
