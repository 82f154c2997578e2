// SPDX-License-Identifier: MIT
// Times how long after a shell's blast ends on screen its bang is heard, in the finished game on
// the X server named by DISPLAY and the sound server named by PULSE_SERVER.
//
// The probe starts parec on the sink's monitor, starts the game, clicks "Start Mission" once the
// window has painted, and then waits for SHELLS shells. A shell's blast is five pictures on its
// cell, a tenth of a second apart; a tenth of a second after the fifth, the cell gets its own
// picture back and the bang is asked for, in the same tick. That last change of the cell is
// taken as the moment the bang is due: the X server reports it (XDamage, a rectangle per
// drawing), and the probe notes when the report arrives. The bang's onset is found in the
// recording (the cue's first 40 ms, normalised cross-correlation above 0.8), each recorded sample
// dated from when it arrived, the earliest such dating over the whole recording. Both moments are
// read from CLOCK_MONOTONIC. The report reaches the probe a little late (the server's own stamp on
// it is printed to show how late); the null sink mixes a block ahead of its clock (about the 10 ms
// parec asks for), so a sample may be dated up to that much early, alike for every contender.
//
// Each bang is also compared as a whole with its file: a gap (an underrun) or a cut shifts what
// follows it and drops the match well below 1.
//
// The game's CPU time (schedstat, per thread and in all) is counted from two seconds after
// "Start Mission", once its sound device is open, to the end.
//
//   bang_probe SHELLS CUE_WAV MONITOR PROGRAM [ARGS...]
//   prints one line per shell:  shell CELL LATENCY_MS WHOLE_CUE_MATCH REPORT_LAG_MS
//   then:                        cpu MS_PER_MINUTE_IN_ALL
//   and one line per thread name: thread NAME MS_PER_MINUTE
#include "damagewatch.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cuefile.h"

namespace {

constexpr int Rate = 44100;
constexpr double MatchScore = 0.8;
// The board's place in the window and the size of a cell, in pixels.
constexpr int BoardLeft = 80, CellSize = 32, Columns = 20, Rows = 17;
// Where "Start Mission" is on the headquarters screen.
constexpr int StartX = 190, StartY = 217;

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int fail(const char* why) {
    std::fprintf(stderr, "bang_probe: %s\n", why);
    return 1;
}

pid_t spawn(const std::vector<std::string>& argv, int out) {
    const pid_t child = fork();
    if (child != 0) return child;
    if (FILE* quiet = std::fopen("/dev/null", "w")) {
        dup2(out >= 0 ? out : fileno(quiet), STDOUT_FILENO);
        dup2(fileno(quiet), STDERR_FILENO);
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

void end(pid_t child) {
    if (child <= 0) return;
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
}

// Time on a CPU so far of each thread of a process, in ms, with the thread's name.
std::map<int, std::pair<std::string, double>> threadTimes(pid_t pid) {
    std::map<int, std::pair<std::string, double>> times;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* tasks = opendir(dir.c_str());
    if (!tasks) return times;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream comm(dir + "/" + entry->d_name + "/comm");
        std::ifstream stat(dir + "/" + entry->d_name + "/schedstat");
        std::string name;
        double ns = 0;
        if (std::getline(comm, name) && stat >> ns) times[std::atoi(entry->d_name)] = {name, ns / 1e6};
    }
    closedir(tasks);
    return times;
}

struct Damage {
    double receivedMs;  // when the probe read the report
    double serverMs;    // the server's own stamp on it (milliseconds, wrapped to 32 bits)
    int cell;           // -1: not exactly one cell of the board
};

// The recording as it comes from parec, with the earliest dating of its samples.
struct Recording {
    std::vector<float> samples;
    std::string partial;
    double zeroMs = 1e300;  // when sample 0 was recorded, at the latest
    double timeOf(std::size_t i) const { return zeroMs + i * 1000.0 / Rate; }
    std::size_t sampleAt(double ms) const {
        return ms <= zeroMs ? 0 : std::size_t((ms - zeroMs) * Rate / 1000.0);
    }
    void read(int fd) {
        char buffer[16384];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0) return;
            const double at = nowMs();
            partial.append(buffer, std::size_t(got));
            const std::size_t whole = partial.size() / 2;
            for (std::size_t i = 0; i < whole; ++i) {
                std::int16_t v;
                std::memcpy(&v, partial.data() + 2 * i, 2);
                samples.push_back(v / 32768.0f);
            }
            partial.erase(0, whole * 2);
            zeroMs = std::min(zeroMs, at - samples.size() * 1000.0 / Rate);
        }
    }
};

double correlation(const std::vector<float>& x, std::size_t at, const std::vector<float>& templ) {
    double dot = 0, energy = 0, templEnergy = 0;
    for (std::size_t k = 0; k < templ.size() && at + k < x.size(); ++k) {
        dot += double(x[at + k]) * templ[k];
        energy += double(x[at + k]) * x[at + k];
        templEnergy += double(templ[k]) * templ[k];
    }
    return energy > 1e-9 ? dot / std::sqrt(energy * templEnergy) : 0.0;
}

// The first place from `from` to `to` where the template's head matches: the best match of the
// first run above the threshold.
long onset(const std::vector<float>& x, std::size_t from, std::size_t to,
           const std::vector<float>& head) {
    long best = -1;
    double bestScore = MatchScore;
    for (std::size_t i = from; i < to && i + head.size() < x.size(); ++i) {
        const double score = correlation(x, i, head);
        if (score > bestScore) best = long(i), bestScore = score;
        else if (best >= 0 && i - std::size_t(best) > Rate / 20) break;
    }
    return best;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 5) return fail("usage: bang_probe SHELLS CUE_WAV MONITOR PROGRAM [ARGS...]");
    const int shells = std::atoi(argv[1]);
    const auto cue = tarnwick::readCueFile(argv[2]);
    if (!cue || cue->channels != 1 || cue->rate != Rate) return fail("the cue is not mono at 44.1 kHz");
    std::vector<float> whole;
    for (auto v : cue->samples) whole.push_back(v / 32768.0f);
    const std::vector<float> head(whole.begin(), whole.begin() + Rate / 25);

    const char* why = nullptr;
    xcb_connection_t* x = watchForWindows(why);
    if (!x) return fail(why);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return fail("no pipe");
    const pid_t parec = spawn({"parec", "--device=" + std::string(argv[3]), "--rate=44100",
                               "--channels=1", "--format=s16le", "--raw", "--latency-msec=10"},
                              pipeFds[1]);
    close(pipeFds[1]);
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    Recording recording;

    const pid_t game = spawn(std::vector<std::string>(argv + 4, argv + argc), -1);
    xcb_window_t window = 0;
    bool painted = false;
    double clickedMs = -1, cpuFromMs = -1, cpuToMs = -1;
    std::map<int, std::pair<std::string, double>> cpuFrom;
    std::vector<Damage> damages;
    int blastsEnded = 0;
    double lastBlastEndMs = -1;
    const double startMs = nowMs();

    pollfd fds[2] = {{xcb_get_file_descriptor(x), POLLIN, 0}, {pipeFds[0], POLLIN, 0}};
    for (;;) {
        const double now = nowMs();
        if (lastBlastEndMs > 0 && blastsEnded >= shells && now - lastBlastEndMs > 1500) break;
        const double deadline = clickedMs < 0 ? startMs + 20000 : clickedMs + 4000.0 * shells + 8000;
        if (now > deadline) break;
        if (clickedMs > 0 && cpuFromMs < 0 && now - clickedMs > 2000) {
            cpuFromMs = now;
            cpuFrom = threadTimes(game);
        }
        poll(fds, 2, 50);
        recording.read(pipeFds[0]);
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const double at = nowMs();
            const int type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                if (created->width == 800 && created->height == 600 && !window) {
                    window = created->window;
                    xcb_damage_create(x, xcb_generate_id(x), window,
                                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                    xcb_flush(x);
                }
            } else if (isDamageNotify(x, type)) {
                const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                if (d->drawable == window) {
                    painted = true;
                    const auto& a = d->area;
                    const int column = (a.x - BoardLeft) / CellSize, row = a.y / CellSize;
                    const bool oneCell = a.width == CellSize && a.height == CellSize &&
                                         a.x >= BoardLeft && (a.x - BoardLeft) % CellSize == 0 &&
                                         a.y % CellSize == 0 && column < Columns && row < Rows;
                    damages.push_back({at, double(d->timestamp), oneCell ? row * Columns + column : -1});
                    // Six drawings on one cell make a blast: five pictures and its end.
                    if (oneCell) {
                        int run = 0;
                        for (auto it = damages.rbegin(); it != damages.rend(); ++it) {
                            if (it->cell != damages.back().cell || at - it->receivedMs > 800) break;
                            ++run;
                        }
                        if (run == 6) ++blastsEnded, lastBlastEndMs = at;
                    }
                }
            }
            free(event);
        }
        if (xcb_connection_has_error(x)) return fail("lost the X server");
        if (painted && clickedMs < 0) {
            // "Start Mission", clicked where it is on the screen.
            auto* place = xcb_translate_coordinates_reply(
                x, xcb_translate_coordinates(x, window, root, StartX, StartY), nullptr);
            if (!place) return fail("cannot place the window");
            const pid_t click = spawn({"xdotool", "mousemove", std::to_string(place->dst_x),
                                       std::to_string(place->dst_y), "click", "1"}, -1);
            free(place);
            waitpid(click, nullptr, 0);
            clickedMs = nowMs();
        }
    }
    cpuToMs = nowMs();
    const auto cpuTo = threadTimes(game);
    end(game);
    end(parec);
    recording.read(pipeFds[0]);
    xcb_disconnect(x);
    if (clickedMs < 0) return fail("the game never painted");

    // Each blast's end: the sixth drawing of a run on one cell.
    for (std::size_t i = 0; i < damages.size(); ++i) {
        const Damage& d = damages[i];
        if (d.cell < 0) continue;
        int run = 0;
        for (std::size_t j = i + 1; j-- > 0;) {
            if (damages[j].cell != d.cell || d.receivedMs - damages[j].receivedMs > 800) break;
            ++run;
        }
        if (run != 6) continue;
        const std::size_t from = recording.sampleAt(d.receivedMs - 50);
        const std::size_t to = recording.sampleAt(d.receivedMs + 500);
        const long at = onset(recording.samples, from, to, head);
        if (at < 0) {
            std::printf("shell %d none 0 0\n", d.cell);
            continue;
        }
        double match = 0;
        for (long shift = -2; shift <= 2; ++shift)
            match = std::max(match, correlation(recording.samples, std::size_t(at + shift), whole));
        // The server's stamp against the probe's clock, both in ms: how long the report took.
        const double lag = std::fmod(d.receivedMs, 4294967296.0) - d.serverMs;
        std::printf("shell %d %.1f %.3f %.1f\n", d.cell, recording.timeOf(std::size_t(at)) - d.receivedMs,
                    match, lag);
    }

    if (cpuFromMs > 0) {
        double all = 0;
        std::map<std::string, double> byName;
        for (const auto& [tid, to] : cpuTo) {
            const auto from = cpuFrom.find(tid);
            const double spent = to.second - (from != cpuFrom.end() ? from->second.second : 0.0);
            all += spent;
            byName[to.first] += spent;
        }
        const double perMinute = 60000.0 / (cpuToMs - cpuFromMs);
        std::printf("cpu %.1f\n", all * perMinute);
        for (const auto& [name, spent] : byName) {
            std::string word = name;
            std::replace(word.begin(), word.end(), ' ', '_');
            std::printf("thread %s %.1f\n", word.c_str(), spent * perMinute);
        }
    }
    return 0;
}
