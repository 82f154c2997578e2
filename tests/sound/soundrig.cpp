// SPDX-License-Identifier: MIT
#include "soundrig.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

extern char** environ;

namespace rig {

using namespace std::chrono_literals;

// Converts a duration to fractional milliseconds, so 1500 µs gives 1.5.
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

namespace {

// Turns fractional seconds into a Clock duration, truncating toward zero; the recorder uses it for
// sample counts over Rate, so 44100 samples make exactly 1 s.
Clock::duration seconds(double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sound-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of the writable buffer in place and creates the directory, so
    // path_ takes the final name only after it succeeds.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Uses the error_code overload so a failed removal cannot throw out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const std::filesystem::path& errFile, Sink onOutput) {
    // Keyed by variable name, so an env entry such as HOME=/x replaces the inherited HOME rather
    // than adding a second one; an entry with no '=' is keyed by the whole string.
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        vars[entry.substr(0, entry.find('='))] = entry;
    }
    for (const auto& entry : env) vars[entry.substr(0, entry.find('='))] = entry;
    std::vector<char*> envp, args;
    // envp and args point into strings owned by vars and argvCopy, which stay alive until
    // posix_spawnp has returned.
    for (auto& [name, entry] : vars) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> argvCopy = argv;
    for (auto& a : argvCopy) args.push_back(a.data());
    args.push_back(nullptr);

    int pipeFds[2];
    // O_CLOEXEC keeps both pipe ends out of every spawned child except as the dup2'd stdout, so
    // the reader sees end-of-file once this child and its descendants close it.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    // The child's stderr goes to errFile, truncated on each start, and its stdin comes from
    // /dev/null, so it never waits on the terminal.
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const int failed = ::posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (failed) {
        ::close(pipeFds[0]);
        throw std::runtime_error("cannot start " + argv[0]);
    }
    // Output arrives in arbitrary chunks, not lines; each chunk goes either to the sink with its
    // arrival time or into output_, so output() and awaitLine see nothing when a sink is given.
    reader_ = std::thread([this, fd = pipeFds[0], onOutput] {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0) break;
            const auto now = Clock::now();
            if (onOutput) {
                onOutput(buffer, std::size_t(got), now);
            } else {
                std::lock_guard lock(mutex_);
                output_.append(buffer, std::size_t(got));
            }
            grown_.notify_all();
        }
        ::close(fd);
    });
}

Child::~Child() {
    // A child still running is killed and reaped before the reader is joined, so the reader meets
    // end-of-file instead of blocking.
    if (!exited_) {
        signal(SIGKILL);
        waitExit(10s);
    }
    if (reader_.joinable()) reader_.join();
}

void Child::signal(int signal) const {
    // Signals only an unreaped child, since after waitpid the pid may belong to another process.
    if (!exited_) ::kill(pid_, signal);
}

// Polls waitpid every 1 ms until exit or timeout; after exit it joins the reader, so all output is
// in before it returns true, and later calls return true at once.
bool Child::waitExit(std::chrono::milliseconds timeout) {
    const auto until = Clock::now() + timeout;
    while (!exited_) {
        if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
            exitedAt_ = Clock::now();
            exited_ = true;
            break;
        }
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(1ms);
    }
    if (reader_.joinable()) reader_.join();
    return true;
}

std::string Child::output() {
    std::lock_guard lock(mutex_);
    return output_;
}

std::string Child::awaitLine(const std::string& prefix, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    std::string line;
    // A line counts only at the start of the output or after a newline, and only once its own
    // newline has arrived; with "a\nspun 3\n" and prefix "spun", start is 2 and end 8, giving
    // "spun 3". On timeout the result is empty.
    grown_.wait_for(lock, timeout, [&] {
        const auto at = output_.find("\n" + prefix);
        const auto start = output_.rfind(prefix, 0) == 0 ? 0 : at == std::string::npos ? at : at + 1;
        if (start == std::string::npos) return false;
        const auto end = output_.find('\n', start);
        if (end == std::string::npos) return false;
        line = output_.substr(start, end - start);
        return true;
    });
    return line;
}

PulseServer::PulseServer(Access access) : access_(access) { start(); }

PulseServer::~PulseServer() {
    if (server_) {
        // A paused server is resumed before being killed and reaped.
        resume();
        kill();
    }
}

// Starts the pulse script with the directory and access mode, then probes with pactl info up to
// 200 times, 50 ms apart, each probe allowed 5 s; it returns on the first probe that exits 0 and
// throws otherwise.
void PulseServer::start() {
    server_ = std::make_unique<Child>(
        std::vector<std::string>{"bash", TARNWICK_PULSE_SCRIPT, dir_.path().string(),
                                 access_ == Access::Cookie ? "cookie" : "anyone"},
        std::vector<std::string>{}, dir_.path() / "server.log");
    // Ready when a client gets an answer.
    for (int i = 0; i < 200; ++i) {
        std::vector<std::string> probeEnv = clientEnv();
        if (access_ == Access::Cookie) probeEnv.push_back("PULSE_COOKIE=" + cookie().string());
        Child probe({"pactl", "info"}, probeEnv, dir_.path() / "probe.log");
        if (probe.waitExit(5s) && WIFEXITED(probe.status()) && WEXITSTATUS(probe.status()) == 0)
            return;
        std::this_thread::sleep_for(50ms);
    }
    throw std::runtime_error("the sound server did not start");
}

void PulseServer::kill() {
    // Does nothing when no server runs; resetting destroys the Child, which joins its reader.
    if (!server_) return;
    server_->signal(SIGKILL);
    server_->waitExit(10s);
    server_.reset();
}

// Both dereference server_, so they are valid only between start() and kill().
void PulseServer::pause() const { server_->signal(SIGSTOP); }
void PulseServer::resume() const { server_->signal(SIGCONT); }

std::vector<std::string> PulseServer::clientEnv() const {
    // HOME and PULSE_RUNTIME_PATH inside the temporary directory keep a client off the user's own
    // configuration and runtime files.
    return {"PULSE_SERVER=" + address(), "HOME=" + dir_.path().string(),
            "PULSE_RUNTIME_PATH=" + (dir_.path() / "client").string()};
}

Recorder::Recorder(const PulseServer& server) {
    parec_ = std::make_unique<Child>(
        std::vector<std::string>{"parec", "--server=" + server.address(),
                                 "--device=nullsink.monitor", "--rate=44100", "--channels=1",
                                 "--format=s16le", "--raw", "--latency-msec=10"},
        server.clientEnv(), dir_.path() / "parec.log",
        [this](const char* bytes, std::size_t n, Clock::time_point now) {
            // Runs on the reader thread. An odd trailing byte waits in partial_ for its pair: 4097
            // bytes give 2048 samples and keep 1 byte. Each read that completes a sample records
            // the new total and the start it implies: 44100 samples arriving at T give zero T − 1
            // s.
            std::lock_guard lock(mutex_);
            partial_.append(bytes, n);
            const std::size_t whole = partial_.size() / 2;
            const std::size_t before = data_.size();
            data_.resize(before + whole);
            std::memcpy(data_.data() + before, partial_.data(), whole * 2);
            partial_.erase(0, whole * 2);
            if (whole > 0) reads_.push_back({data_.size(), now - seconds(double(data_.size()) / Rate)});
        });
    // Recording once the first samples arrive.
    for (int i = 0; i < 3000; ++i) {
        {
            std::lock_guard lock(mutex_);
            // Waits up to 30 s, in 3000 steps of 10 ms, for more than 2205 samples (50 ms).
            if (data_.size() > Rate / 20) return;
        }
        std::this_thread::sleep_for(10ms);
    }
    throw std::runtime_error("parec recorded nothing");
}

Recorder::~Recorder() { stop(); }

void Recorder::stop() {
    if (!parec_) return;
    // Asks parec to end with SIGTERM, then sends SIGKILL if it has not ended within 5 s.
    parec_->signal(SIGTERM);
    if (!parec_->waitExit(5s)) parec_->signal(SIGKILL);
    parec_.reset();
}

bool Recorder::awaitTime(Clock::time_point t) {
    for (int i = 0; i < 3000; ++i) {
        {
            std::lock_guard lock(mutex_);
            // Dates the next sample to come, one past the newest, so true means the recording
            // covers t.
            if (!reads_.empty() && dateOf(data_.size()) >= t) return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

std::vector<float> Recorder::samples() {
    std::lock_guard lock(mutex_);
    std::vector<float> out(data_.size());
    // Returns a copy scaled to −1..1 by 32768, so callers can work on it without holding the lock.
    std::transform(data_.begin(), data_.end(), out.begin(), [](auto s) { return s / 32768.0f; });
    return out;
}

Clock::time_point Recorder::dateOf(std::size_t sample) const {
    if (reads_.empty()) return {};
    // Finds the first read whose end reaches the sample, the read that brought it in, and takes
    // the earliest zero of it and every later read. With reads (1000, T) and (2000, T − 5 ms),
    // sample 500 is dated T − 5 ms + 500/44100 s.
    auto read = std::lower_bound(reads_.begin(), reads_.end(), sample,
                                 [](const Read& r, std::size_t s) { return r.end < s; });
    if (read == reads_.end()) --read;  // past the end: as the last read dates it
    Clock::time_point zero = read->zero;
    for (; read != reads_.end(); ++read) zero = std::min(zero, read->zero);
    return zero + seconds(double(sample) / Rate);
}

Clock::time_point Recorder::timeOf(std::size_t sample) {
    std::lock_guard lock(mutex_);
    return dateOf(sample);
}

std::size_t Recorder::sampleAt(Clock::time_point t) {
    std::lock_guard lock(mutex_);
    // Dates grow with the sample: the first sample dated at or after t.
    std::size_t low = 0, high = data_.size();
    // The binary search holds because the earliest zero over a shrinking suffix cannot fall as the
    // sample grows; if every sample is dated before t, the result is data_.size().
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (dateOf(mid) < t) low = mid + 1;
        else high = mid;
    }
    return low;
}

// The cues' true starts score 0.87 to 1 on this null sink; a cue's head against a later part of
// itself, 0.66 at most.
constexpr double MatchScore = 0.8;

namespace {

// How well the stretch at each sample from `begin` on matches templ's shape, -1 to 1.
std::vector<double> matchScores(Recorder& recording, const std::vector<float>& templ,
                                Clock::time_point from, Clock::time_point to, std::size_t& begin) {
    const auto x = recording.samples();
    const std::size_t n = templ.size();
    begin = recording.sampleAt(from);
    // end stops where a full template still fits, x.size() − n, so the inner loop stays inside x.
    const std::size_t end = std::min(recording.sampleAt(to), x.size() > n ? x.size() - n : 0);
    double templEnergy = 0;
    for (float t : templ) templEnergy += double(t) * t;
    std::vector<double> score(end > begin ? end - begin : 0, 0.0);
    for (std::size_t i = begin; i < end; ++i) {
        double dot = 0, energy = 0;
        for (std::size_t k = 0; k < n; ++k) {
            dot += double(x[i + k]) * templ[k];
            energy += double(x[i + k]) * x[i + k];
        }
        // Stretches with almost no energy (silence) keep a score of 0 instead of dividing by
        // nearly zero; a stretch equal to half the template scores 1.
        if (energy > 1e-6 * double(n)) score[i - begin] = dot / std::sqrt(energy * templEnergy);
    }
    return score;
}

}  // namespace

double bestMatch(Recorder& recording, const std::vector<float>& templ, Clock::time_point from,
                 Clock::time_point to) {
    std::size_t begin = 0;
    const auto score = matchScores(recording, templ, from, to, begin);
    // Gives 0 when the range holds no full stretch.
    return score.empty() ? 0.0 : *std::max_element(score.begin(), score.end());
}

std::vector<Clock::time_point> onsets(Recorder& recording, const std::vector<float>& templ,
                                      Clock::time_point from, Clock::time_point to) {
    std::size_t begin = 0;
    const auto score = matchScores(recording, templ, from, to, begin);
    // The best match of each run above the threshold, runs closer than 50 ms taken as one.
    std::vector<Clock::time_point> found;
    const std::size_t apart = Recorder::Rate / 20;
    std::size_t best = 0;
    bool open = false;
    for (std::size_t i = 0; i < score.size(); ++i) {
        if (score[i] <= MatchScore) continue;
        // Distance is measured from the run's current best, not from where the run began: scores
        // above 0.8 at samples 100, 1000 and 3000, the one at 1000 highest, make one onset at
        // 1000, since 3000 − 1000 < 2205.
        if (open && i - best < apart) {
            if (score[i] > score[best]) best = i;
            continue;
        }
        if (open) found.push_back(recording.timeOf(begin + best));
        best = i;
        open = true;
    }
    if (open) found.push_back(recording.timeOf(begin + best));
    return found;
}

std::vector<Clock::time_point> apart(const std::vector<Clock::time_point>& calls) {
    std::vector<Clock::time_point> kept;
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (i == 0 || calls[i] - calls[i - 1] >= Resolution) kept.push_back(calls[i]);
    return kept;
}

double peak(Recorder& recording, Clock::time_point from, Clock::time_point to) {
    const auto x = recording.samples();
    double loudest = 0;
    // The range runs up to sampleAt(to), which itself is excluded, and never past the recording.
    for (std::size_t i = recording.sampleAt(from); i < std::min(recording.sampleAt(to), x.size()); ++i)
        loudest = std::max(loudest, double(std::fabs(x[i])));
    return loudest;
}

std::vector<float> head(const std::vector<float>& mono, int rate) {
    // 40 ms at Rate is 1764 samples.
    const std::size_t length = Recorder::Rate / 25;
    std::vector<float> out(length);
    for (std::size_t i = 0; i < length; ++i) {
        // Source position by linear interpolation: at rate 22050, i = 3 gives at = 1.5, halfway
        // between mono[1] and mono[2]; positions past the end read as 0, so a short sound ends in
        // silence.
        const double at = double(i) * rate / Recorder::Rate;
        const std::size_t k = std::size_t(at);
        const double f = at - double(k);
        const float a = k < mono.size() ? mono[k] : 0.0f;
        const float b = k + 1 < mono.size() ? mono[k + 1] : 0.0f;
        out[i] = float(a + (b - a) * f);
    }
    return out;
}

std::vector<float> head(const std::vector<std::int16_t>& samples, int channels, int rate) {
    // Integer division drops an incomplete trailing frame; each frame's channels are averaged,
    // then scaled by 32768.
    std::vector<float> mono(samples.size() / std::size_t(channels));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += samples[i * std::size_t(channels) + std::size_t(c)];
        mono[i] = sum / float(channels) / 32768.0f;
    }
    return head(mono, rate);
}

}  // namespace rig
