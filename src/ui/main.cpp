// SPDX-License-Identifier: MIT
// Starts the game: one window over the game, the sound cues and the system clock.
#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "commandline.h"
#include "form1.h"
#include "module1.h"

namespace {

constexpr const char* NoDisplay =
    "tarnwick: cannot open the game window: no display is set (DISPLAY or WAYLAND_DISPLAY)\n";
constexpr const char* DisplayUnreachable =
    "tarnwick: cannot open the game window: the display cannot be reached\n";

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

QtMessageHandler defaultHandler = nullptr;

// While the window system starts: a display that cannot be reached ends the program with one
// line instead of Qt's abort, and the platform's own complaints about it are not repeated.
void startupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        std::fputs(DisplayUnreachable, stderr);
        std::_Exit(1);
    }
    if (context.category && QByteArray(context.category).startsWith("qt.qpa")) return;
    defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char* argv[]) {
    const CommandLineResult options = handleCommandLine(argc, argv);
    if (!options.startGame) return options.exitCode;
    Module1::configureLibraries();
    if (!displayNamed()) {
        std::fputs(NoDisplay, stderr);
        return 1;
    }
    defaultHandler = qInstallMessageHandler(startupMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(defaultHandler);

    Module1 sound;
    tarnwick::SystemClock clock;
    Form1 window(sound, clock,
                 options.seed ? tarnwick::RandomStart::seed(*options.seed) : clock.now());
    // Every cue belongs to the board, so the sound device is opened when the first mission
    // starts: a player who only looks at the headquarters or the briefing never opens it, and
    // the window's start does not pay for the sound server's libraries and voices.
    QObject::connect(&window, &Form1::firstMissionStarted, &window, [&sound] { sound.start(); });
    window.show();
    return QApplication::exec();
}
