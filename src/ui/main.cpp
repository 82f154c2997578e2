// SPDX-License-Identifier: MIT
// Starts the game: one window over the game, the sound cues and the system clock.
#include <QApplication>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "commandline.h"
#include "exitpolicy.h"
#include "form1.h"
#include "librarysettings.h"
#include "module1.h"

namespace {

constexpr const char* CannotOpen = "tarnwick: cannot open the game window: ";
constexpr const char* NoDisplay = "no display is set (DISPLAY or WAYLAND_DISPLAY)";

// On X11 and Wayland desktops the window needs a display server named in the environment.
bool displayNamed() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool needsServer =
        platform.isEmpty() || platform.contains("xcb") || platform.contains("wayland");
    return !needsServer || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

void cannotOpen(const QString& reason) {
    std::fprintf(stderr, "%s%s\n", CannotOpen, qPrintable(reason));
}

// What the window system's own libraries write on stderr while it starts, held in a file in
// memory meanwhile: libwayland says there why it cannot connect, before Qt's own word. Said after
// all once the window system has started; if it cannot, its first line is the reason given.
class HeldStderr {
public:
    HeldStderr() {
        std::fflush(stderr);
        held_ = ::memfd_create("startup-stderr", MFD_CLOEXEC);
        saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        if (held_ < 0 || saved_ < 0 || ::dup2(held_, STDERR_FILENO) < 0) release();
    }
    ~HeldStderr() { release(); }
    HeldStderr(const HeldStderr&) = delete;
    HeldStderr& operator=(const HeldStderr&) = delete;

    // Puts stderr back; returns what was written on it meanwhile.
    std::string release() {
        std::string text;
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(std::exchange(saved_, -1));
        }
        if (held_ >= 0) {
            char buffer[4096];
            ssize_t got;
            while ((got = ::pread(held_, buffer, sizeof buffer, off_t(text.size()))) > 0)
                text.append(buffer, std::size_t(got));
            ::close(std::exchange(held_, -1));
        }
        return text;
    }

private:
    int held_ = -1;
    int saved_ = -1;
};

HeldStderr* heldStderr = nullptr;

// A library's line as a reason: "error: X is not set." says "X is not set".
QString reasonFrom(const std::string& said) {
    QString line = QString::fromLocal8Bit(said).section(u'\n', 0, 0).trimmed();
    if (line.startsWith(QLatin1String("error: "), Qt::CaseInsensitive)) line.remove(0, 7);
    if (line.endsWith(u'.')) line.chop(1);
    return line;
}

QtMessageHandler defaultHandler = nullptr;

// What Qt said while the window system started, kept back until it is known to have started.
struct StartupMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<StartupMessage> startupMessages;

// The first warning while the window system starts, the platform's own first: what went wrong (a
// display that cannot be reached, a platform plugin not found). Qt's fatal message after it only
// says that no platform could start.
QString startupTrouble() {
    const StartupMessage* first = nullptr;
    for (const auto& m : startupMessages) {
        if (m.type != QtWarningMsg && m.type != QtCriticalMsg) continue;
        if (m.category.startsWith("qt.qpa")) return m.text.section(u'\n', 0, 0);
        if (!first) first = &m;
    }
    return first ? first->text.section(u'\n', 0, 0) : QString();
}

// While the window system starts: a platform that cannot start ends the program with one line
// that says why, instead of Qt's abort.
void startupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        QString trouble = reasonFrom(heldStderr->release());
        if (trouble.isEmpty()) trouble = startupTrouble();
        cannotOpen(trouble.isEmpty() ? message.section(u'\n', 0, 0) : trouble);
        tarnwick::exitpolicy::leaveAtOnce(1);
    }
    startupMessages.push_back({type, context.category, message});
}

// Once started, what was said meanwhile is said after all, but for Qt's platform notes.
void releaseStartupMessages() {
    const std::string said = heldStderr->release();
    if (!said.empty()) std::fwrite(said.data(), 1, said.size(), stderr);
    qInstallMessageHandler(defaultHandler);
    for (const auto& m : std::exchange(startupMessages, {})) {
        if (m.category.startsWith("qt.qpa")) continue;
        defaultHandler(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category.constData()), m.text);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    const CommandLineResult options = handleCommandLine(argc, argv);
    if (!options.startGame) return options.exitCode;
    tarnwick::configureSoundLibraries();
    if (!displayNamed()) {
        cannotOpen(NoDisplay);
        return 1;
    }
    HeldStderr held;
    heldStderr = &held;
    defaultHandler = qInstallMessageHandler(startupMessage);
    QApplication app(argc, argv);
    releaseStartupMessages();

    int status = 0;
    {
        // The game's parts, gone by the end of this scope, before the way out is taken.
        Module1 sound;
        tarnwick::SystemClock clock;
        Form1 window(sound, clock,
                     options.seed ? tarnwick::RandomStart::seed(*options.seed)
                                  : tarnwick::RandomStart::stirred(clock.now()));
        // Every cue belongs to the board, so the sound device is opened when the first mission
        // starts: a player who only looks at the headquarters or the briefing never opens it,
        // and the window's start does not pay for the sound server's libraries and voices.
        QObject::connect(&window, &Form1::firstMissionStarted, &window,
                         [&sound] { sound.start(); });
        window.show();
        // Like any program newly started, the game takes the keyboard focus as its window
        // opens, so a player without a mouse can go on at once. A window manager focuses a new
        // window by itself only when it is listed in the taskbar, which the game is not.
        window.activateWindow();
        status = QApplication::exec();
    }
    return tarnwick::exitpolicy::afterWindowClosed(
        status, QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
}
