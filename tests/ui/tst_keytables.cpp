// SPDX-License-Identifier: MIT
// The desktop window and the page give the game the same code for the same key: one table of
// keys, each as Qt reports it and as the browser does, checked against the window's mapping here
// and the page's under node.
#include <QProcess>
#include <QtTest>

#include "windowskeycode.h"

namespace {

// One key in the table. The desktop check feeds qtKey and modifiers to windowsKeyCode, the page
// check feeds code, key and shift to the node script, and both must come out as expected. The name
// field becomes the test row's tag.
struct Key {
    const char* name;
    // Qt's key value for the press. The same value can appear in more than one row: Key_0 with no
    // modifier must give 48, and with the keypad modifier it must give 96.
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    const char* code;  // the browser's KeyboardEvent.code and .key
    const char* key;
    // Sent to node as "1" or "0". The script's shiftKey is true only for "1".
    bool shift;
    // A Windows virtual-key code. The quote row expects UnnamedKeyCode instead, so both mappings
    // must fall back to the same value.
    int expected;
};

// Short names for the modifier column of Keys.
constexpr auto None = Qt::NoModifier;
constexpr auto Pad = Qt::KeypadModifier;
constexpr auto Shift = Qt::ShiftModifier;

// The table's order matters. pageCodes_ is filled line by line in this order and read back by
// index. One browser code can stand for several keys: Numpad0 with key "0" gives 96, and with key
// "Insert" gives 45. So the page mapping has to look at key as well as code.
const Key Keys[] = {
    {"left", Qt::Key_Left, None, "ArrowLeft", "ArrowLeft", false, 37},
    {"up", Qt::Key_Up, None, "ArrowUp", "ArrowUp", false, 38},
    {"right", Qt::Key_Right, None, "ArrowRight", "ArrowRight", false, 39},
    {"down", Qt::Key_Down, None, "ArrowDown", "ArrowDown", false, 40},
    {"F1", Qt::Key_F1, None, "F1", "F1", false, 112},
    {"F7", Qt::Key_F7, None, "F7", "F7", false, 118},
    {"F12", Qt::Key_F12, None, "F12", "F12", false, 123},
    {"F13", Qt::Key_F13, None, "F13", "F13", false, 124},
    {"F24", Qt::Key_F24, None, "F24", "F24", false, 135},
    {"A", Qt::Key_A, None, "KeyA", "a", false, 65},
    {"Z shifted", Qt::Key_Z, Shift, "KeyZ", "Z", true, 90},
    {"0", Qt::Key_0, None, "Digit0", "0", false, 48},
    {"1 shifted", Qt::Key_Exclam, Shift, "Digit1", "!", true, 49},
    {"space", Qt::Key_Space, None, "Space", " ", false, 32},
    {"return", Qt::Key_Return, None, "Enter", "Enter", false, 13},
    {"tab", Qt::Key_Tab, None, "Tab", "Tab", false, 9},
    {"shift+tab", Qt::Key_Backtab, Shift, "Tab", "Tab", true, 9},
    {"escape", Qt::Key_Escape, None, "Escape", "Escape", false, 27},
    {"backspace", Qt::Key_Backspace, None, "Backspace", "Backspace", false, 8},
    {"insert", Qt::Key_Insert, None, "Insert", "Insert", false, 45},
    {"delete", Qt::Key_Delete, None, "Delete", "Delete", false, 46},
    {"home", Qt::Key_Home, None, "Home", "Home", false, 36},
    {"end", Qt::Key_End, None, "End", "End", false, 35},
    {"page up", Qt::Key_PageUp, None, "PageUp", "PageUp", false, 33},
    {"page down", Qt::Key_PageDown, None, "PageDown", "PageDown", false, 34},
    {"left shift", Qt::Key_Shift, Shift, "ShiftLeft", "Shift", true, 16},
    {"right shift", Qt::Key_Shift, Shift, "ShiftRight", "Shift", true, 16},
    {"left ctrl", Qt::Key_Control, Qt::ControlModifier, "ControlLeft", "Control", false, 17},
    {"right ctrl", Qt::Key_Control, Qt::ControlModifier, "ControlRight", "Control", false, 17},
    {"left alt", Qt::Key_Alt, Qt::AltModifier, "AltLeft", "Alt", false, 18},
    {"right alt", Qt::Key_Alt, Qt::AltModifier, "AltRight", "Alt", false, 18},
    {"right alt as AltGr", Qt::Key_AltGr, None, "AltRight", "AltGraph", false, 18},
    {"left super", Qt::Key_Super_L, None, "MetaLeft", "Meta", false, 91},
    {"right super", Qt::Key_Super_R, None, "MetaRight", "Meta", false, 92},
    {"menu", Qt::Key_Menu, None, "ContextMenu", "ContextMenu", false, 93},
    {"pause", Qt::Key_Pause, None, "Pause", "Pause", false, 19},
    {"print", Qt::Key_Print, None, "PrintScreen", "PrintScreen", false, 44},
    {"caps lock", Qt::Key_CapsLock, None, "CapsLock", "CapsLock", false, 20},
    {"num lock", Qt::Key_NumLock, None, "NumLock", "NumLock", false, 144},
    {"scroll lock", Qt::Key_ScrollLock, None, "ScrollLock", "ScrollLock", false, 145},
    {"mute", Qt::Key_VolumeMute, None, "AudioVolumeMute", "AudioVolumeMute", false, 173},
    {"play/pause", Qt::Key_MediaTogglePlayPause, None, "MediaPlayPause", "MediaPlayPause", false,
     179},
    {";", Qt::Key_Semicolon, None, "Semicolon", ";", false, 186},
    {": shifted", Qt::Key_Colon, Shift, "Semicolon", ":", true, 186},
    {"=", Qt::Key_Equal, None, "Equal", "=", false, 187},
    {",", Qt::Key_Comma, None, "Comma", ",", false, 188},
    {"-", Qt::Key_Minus, None, "Minus", "-", false, 189},
    {".", Qt::Key_Period, None, "Period", ".", false, 190},
    {"? shifted", Qt::Key_Question, Shift, "Slash", "?", true, 191},
    {"`", Qt::Key_QuoteLeft, None, "Backquote", "`", false, 192},
    {"[", Qt::Key_BracketLeft, None, "BracketLeft", "[", false, 219},
    {"\\", Qt::Key_Backslash, None, "Backslash", "\\", false, 220},
    {"]", Qt::Key_BracketRight, None, "BracketRight", "]", false, 221},
    {"keypad 0", Qt::Key_0, Pad, "Numpad0", "0", false, 96},
    {"keypad 5", Qt::Key_5, Pad, "Numpad5", "5", false, 101},
    {"keypad 9", Qt::Key_9, Pad, "Numpad9", "9", false, 105},
    {"keypad *", Qt::Key_Asterisk, Pad, "NumpadMultiply", "*", false, 106},
    {"keypad +", Qt::Key_Plus, Pad, "NumpadAdd", "+", false, 107},
    {"keypad -", Qt::Key_Minus, Pad, "NumpadSubtract", "-", false, 109},
    {"keypad /", Qt::Key_Slash, Pad, "NumpadDivide", "/", false, 111},
    {"keypad .", Qt::Key_Period, Pad, "NumpadDecimal", ".", false, 110},
    {"keypad , (a comma layout)", Qt::Key_Comma, Pad, "NumpadDecimal", ",", false, 110},
    {"keypad enter", Qt::Key_Enter, Pad, "NumpadEnter", "Enter", false, 13},
    // Num Lock off: the pad's keys are the arrows and the keys above them.
    {"keypad 8 as up", Qt::Key_Up, Pad, "Numpad8", "ArrowUp", false, 38},
    {"keypad 7 as home", Qt::Key_Home, Pad, "Numpad7", "Home", false, 36},
    {"keypad 0 as insert", Qt::Key_Insert, Pad, "Numpad0", "Insert", false, 45},
    {"keypad 5 as clear", Qt::Key_Clear, Pad, "Numpad5", "Clear", false, 12},
    {"keypad . as delete", Qt::Key_Delete, Pad, "NumpadDecimal", "Delete", false, 46},
    // No code of its own: both give the unnamed key's.
    {"quote", Qt::Key_Apostrophe, None, "Quote", "'", false, UnnamedKeyCode},
};

// Reads "code<TAB>key<TAB>shift" lines and prints the page's code for each. The page's script
// declares the table's factory, as the page has it.
const char* const PageMapping = R"(
const source = require('fs').readFileSync(process.argv[1], 'utf8');
const WindowsKeyCode = require('vm').runInThisContext(source + '\n;windowsKeyCode')();
let input = '';
process.stdin.on('data', (chunk) => { input += chunk; });
process.stdin.on('end', () => {
  for (const line of input.split('\n').filter((l) => l !== '')) {
    const [code, key, shift] = line.split('\t');
    console.log(WindowsKeyCode.of({ code, key, shiftKey: shift === '1' }));
  }
});
)";

}  // namespace

// Runs node once for the whole table in initTestCase. A data-driven test then checks each row
// against both the desktop mapping and the page's stored result.
class TestKeyTables : public QObject {
    Q_OBJECT

private slots:
    // Starts node with the script after -e. The path of the page's key table follows it, so the
    // script sees that path as process.argv[1] and evaluates the file in its own context.
    void initTestCase() {
        QProcess node;
        // node from the PATH: the test runs only where there is one (tests/lib/needs.sh).
        node.start(QStringLiteral("node"),
                   {QStringLiteral("-e"), QString::fromUtf8(PageMapping),
                    QStringLiteral(TARNWICK_PAGE_KEY_TABLE)});
        // If node is missing or does not start within 30 s, initTestCase fails, and Qt Test then
        // runs none of the test functions.
        QVERIFY2(node.waitForStarted(30000), "node did not start");
        // Each row becomes one tab-separated line of code, key and shift flag. The space key's key
        // is a single space, which survives because the script splits only on tabs and drops only
        // empty lines.
        for (const Key& k : Keys)
            node.write(QByteArray(k.code) + '\t' + k.key + '\t' + (k.shift ? "1" : "0") + '\n');
        // Closing stdin triggers the script's 'end' handler, which is where all the mapping
        // happens. Without this step node would wait for input and waitForFinished would time out.
        node.closeWriteChannel();
        QVERIFY2(node.waitForFinished(60000), "node did not finish");
        // Anything on stderr, such as an exception thrown while loading the page's table, fails
        // the test here. The output is not read in that case.
        QCOMPARE(node.readAllStandardError(), QByteArray());
        // The script prints one line per input line, in input order. The trailing newline leaves
        // an empty piece, which is skipped. A line that is not a number, such as "undefined",
        // parses as 0 and fails that row's comparison.
        for (const QByteArray& line : node.readAllStandardOutput().split('\n'))
            if (!line.isEmpty()) pageCodes_.push_back(line.toInt());
        // One result per row, so pageCodes_[row] is always in range in the test function.
        QCOMPARE(pageCodes_.size(), std::size(Keys));
    }

    // The data column carries the row index rather than the values themselves. Both checks then
    // read the same Keys entry and the same position in pageCodes_.
    void sameCodeOnTheDesktopAndThePage_data() {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(Keys)); ++i) QTest::newRow(Keys[i].name) << i;
    }
    void sameCodeOnTheDesktopAndThePage() {
        QFETCH(int, row);
        const Key& k = Keys[row];
        // The desktop side gets the Qt key and modifiers exactly as the table gives them,
        // including Shift for the shifted rows.
        QCOMPARE(windowsKeyCode(k.qtKey, k.modifiers), k.expected);
        // Comparing both sides to expected, rather than to each other, means a wrong code shared
        // by both sides still fails.
        QCOMPARE(pageCodes_[std::size_t(row)], k.expected);
    }

private:
    // Filled only by initTestCase, holding one code per Keys row in table order.
    std::vector<int> pageCodes_;
};

// Neither mapping needs windows, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestKeyTables)
#include "tst_keytables.moc"
