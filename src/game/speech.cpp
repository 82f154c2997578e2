// SPDX-License-Identifier: MIT
#include "speech.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "game.h"

namespace tarnwick {

namespace {

// Any kind but mud, rock and control system reads as grass, so a hidden mine is named as grass.
const char* groundName(CellKind kind) {
    switch (kind) {
    case CellKind::Mud: return "mud";
    case CellKind::Rock: return "rock";
    case CellKind::ControlSystem: return "control system";
    default: return "grass";
    }
}

int rowOf(int cell) { return cell / Board::Columns; }
int columnOf(int cell) { return cell % Board::Columns; }

// The four neighbours in a fixed order, as a player learns to expect them.
constexpr std::pair<Heading, const char*> Around[] = {
    {Heading::Up, "North"}, {Heading::Right, "east"}, {Heading::Down, "south"},
    {Heading::Left, "west"}};

// Any heading other than Up, Down and Left reads as east.
const char* compass(Heading heading) {
    switch (heading) {
    case Heading::Up: return "north";
    case Heading::Down: return "south";
    case Heading::Left: return "west";
    default: return "east";
    }
}

// "North rock, east grass, south edge, west mud."
std::string surroundings(const BoardLook& look, int tank) {
    std::string text;
    for (const auto& [heading, word] : Around) {
        // A negative neighbour is off the board and is spoken as edge. The first word is
        // capitalised because north always opens the sentence.
        const int next = Board::neighbour(tank, heading);
        if (!text.empty()) text += ", ";
        text += word;
        text += ' ';
        text += next < 0 ? "edge" : cellName(look, next);
    }
    return text + '.';
}

// Steps along rows plus columns. Row 2 column 3 to row 5 column 1 gives 3 + 2 = 5.
int distance(int from, int to) {
    return std::abs(rowOf(to) - rowOf(from)) + std::abs(columnOf(to) - columnOf(from));
}

// "3 north, 5 east": how far `cell` lies from `tank`, the rows first.
std::string offset(int cell, int tank) {
    // A negative row difference lies above the tank, so it is north. Tank at row 10 column 4 and
    // cell at row 7 column 9 gives -3 and 5, read as "3 north, 5 east". The same cell gives an
    // empty string.
    const int down = rowOf(cell) - rowOf(tank), right = columnOf(cell) - columnOf(tank);
    std::string text;
    if (down != 0) text += std::to_string(std::abs(down)) + (down < 0 ? " north" : " south");
    if (down != 0 && right != 0) text += ", ";
    if (right != 0) text += std::to_string(std::abs(right)) + (right < 0 ? " west" : " east");
    return text;
}

// Only a shell within two cells either way matters to where the tank may drive next; the others
// are the bang alone.
std::string shell(int cell, int tank) {
    // With no tank picture on the board (tank -1) nothing is said.
    if (tank < 0) return {};
    // The test is a 5 by 5 box, not distance(): a shell 2 north and 2 east counts even though it
    // is 4 steps away.
    if (std::abs(rowOf(cell) - rowOf(tank)) > 2 || std::abs(columnOf(cell) - columnOf(tank)) > 2)
        return {};
    if (cell == tank) return "Shell on the tank!";
    return "Shell " + offset(cell, tank) + '.';
}

// "2 mines: row 3, column 4; row 9, column 12." nearest to the tank first.
std::string mines(std::vector<int> cells, int tank) {
    // The sort reorders only this copy of the list. Being stable, it keeps board order among mines
    // at equal distance, and with no tank shown the whole list stays in board order.
    if (cells.empty()) return "No mines.";
    if (tank >= 0)
        std::stable_sort(cells.begin(), cells.end(), [tank](int a, int b) {
            return distance(tank, a) < distance(tank, b);
        });
    std::string text = std::to_string(cells.size()) + (cells.size() == 1 ? " mine: " : " mines: ");
    for (std::size_t i = 0; i < cells.size(); ++i) text += (i ? "; " : "") + cellPlace(cells[i]);
    return text + '.';
}

}  // namespace

// The shown picture is read first, so the name follows what the player sees. A blast frame or any
// other picture falls back to the cell's kind, so a system under a blast frame still reads as a
// control system. The cell must lie within look.
const char* cellName(const BoardLook& look, int cell) {
    const Cell& shown = look[static_cast<std::size_t>(cell)];
    switch (shown.picture) {
    case Picture::Image1: return "grass";
    case Picture::Image2: return "mud";
    case Picture::Image3: return "rock";
    case Picture::Image10: return "control system";
    default: break;
    }
    return headingShown(shown.picture) ? "tank" : groundName(shown.kind);
}

// The first cell whose picture is a tank facing, including the facings of a mud spin, or -1 when
// none shows.
int tankShown(const BoardLook& look) {
    const auto tank = std::find_if(look.begin(), look.end(), [](const Cell& cell) {
        return headingShown(cell.picture).has_value();
    });
    return tank == look.end() ? -1 : static_cast<int>(tank - look.begin());
}

// Counted from 1 for the player, so cell 0 is row 1, column 1.
std::string cellPlace(int cell) {
    return "row " + std::to_string(rowOf(cell) + 1) + ", column " +
           std::to_string(columnOf(cell) + 1);
}

// Systems are found by the name cellName gives, so a smashed one, which is grass by then, no
// longer counts. Strict < keeps the lowest cell among equal distances. An empty string means no
// tank or no system.
std::string nearestSystem(const BoardLook& look, int tank) {
    if (tank < 0) return {};
    int nearest = -1;
    for (int cell = 0; cell < Board::Size; ++cell)
        if (std::string_view(cellName(look, cell)) == "control system" &&
            (nearest < 0 || distance(tank, cell) < distance(tank, nearest)))
            nearest = cell;
    return nearest < 0 ? std::string() : "Nearest control system: " + offset(nearest, tank) + '.';
}

const char* screenName(Screen screen) {
    static constexpr const char* names[] = {"Headquarters",         "Mission briefing",
                                            "Mission",              "Mission accomplished",
                                            "Mission failed",       "Goodbye"};
    // Indexed by the Screen value, so the names must follow Screen's order.
    return names[static_cast<int>(screen)];
}

const char* const BriefingText =
    "Mission briefing. Operation Tarnwick: smash all ten control systems.\n"
    "The situation. Commander, the enemy has sown the Tarnwick valley with a mine field and "
    "handed it to ten automatic control systems. From their grey cabinets they arm the mines and "
    "call down the guns that shell the valley day and night. While a single one of them stands, "
    "no convoy of ours can cross. Your tank is the only vehicle we could bring through. Find all "
    "ten control systems and smash every one of them by driving straight into it. When the last "
    "one falls, the field is dead and the valley is ours. General Ashby, commanding.\n"
    "Artillery. The enemy guns never stop. Every few seconds a shell lands somewhere on the "
    "field.\n"
    "Mines. Buried mines look just like grass. When one is near, your tank warns you: "
    "\u201cWarning: Mine close by\u201d.\n"
    "Legend. Rocks: your vehicle cannot pass them. Mud: slippery mud. It may send your vehicle "
    "out of control. Control system: destroy it by driving into it.\n"
    "Controls. Drive the tank with the arrow keys.\n"
    "Warning: one mine or one shell is enough to destroy your tank. There is no second tank. "
    "Good luck, Commander.";

namespace {

// Words joined by a space, the empty ones left out.
std::string joined(std::string first, const std::string& then) {
    // A space goes in only when both parts have words, so either part empty gives the other
    // unchanged.
    if (!first.empty() && !then.empty()) first += ' ';
    return first + then;
}

}  // namespace

// Builds the words for a notice from the board as drawn and the screen now up. An empty string
// means the notice is not worth a message.
std::string speech(const Notice& notice, const BoardLook& look, Screen now) {
    const bool playing = now == Screen::Mission;
    switch (notice.kind) {
    case NoticeKind::ScreenShown:
        // tankShown is called once for each of the three uses.
        if (notice.screen == Screen::Mission && tankShown(look) >= 0)
            return joined("Mission. " + surroundings(look, tankShown(look)),
                          nearestSystem(look, tankShown(look)));
        // The briefing's text is read once, when Tab reaches its screen, which carries it; the
        // outcome is spoken with its message, and the program's end needs no words.
        if (notice.screen == Screen::Headquarters || notice.screen == Screen::Briefing)
            return screenName(notice.screen);
        // Mission with no tank on the board, the outcome screens and the end all stay silent here.
        return {};
    case NoticeKind::TankMoved: return {};
    case NoticeKind::Stepped:
        // A step is spoken only while the mission screen is up.
        if (!playing) return {};
        return (notice.lurch ? std::string("Lurched ") + compass(notice.heading) + ". " : "") +
               surroundings(look, notice.cell);
    case NoticeKind::Blocked:
        // Any blocker other than Rock, None included, is spoken as the edge.
        return notice.by == Blocker::Rock ? "Blocked: rock." : "Blocked: edge.";
    case NoticeKind::Smashed:
        // Three left reads "Control system smashed, 3 left."; zero reads "none left." The nearest
        // system is measured from the smashed cell, where the tank stands.
        return joined("Control system smashed, " +
                          (notice.left ? std::to_string(notice.left) : std::string("none")) +
                          " left.",
                      playing ? nearestSystem(look, notice.cell) : std::string());
    case NoticeKind::MineWarning: return "Warning: mine close by.";
    case NoticeKind::SpinStarted: return "Stuck in mud.";
    case NoticeKind::SpinEnded: return {};
    // Shell and flash distances are measured from the tank as drawn, not from any cell in the
    // notice.
    case NoticeKind::ShellLanded: return shell(notice.cell, tankShown(look));
    case NoticeKind::MineWentOff: return "A mine went off under the tank!";
    case NoticeKind::MinesFlashed: return mines(notice.cells, tankShown(look));
    case NoticeKind::Outcome: return notice.text;
    }
    // Reached only by a kind value that no case above names.
    return {};
}

}  // namespace tarnwick
