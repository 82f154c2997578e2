// SPDX-License-Identifier: MIT
// Every key press reaches the game as a Windows virtual-key code; the arrows and F7 keep their
// own, and a key with no code of its own still gets one that steps the tank.
#include <QtTest>

#include "game.h"
#include "windowskeycode.h"

// Checks windowsKeyCode on single presses, screenReadersKey with and without a listening reader,
// and that the fallback code collides with none of the game's special keys.
class TestWindowsKeyCode : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a Qt key and a keypad flag. The flag becomes Qt::KeypadModifier, and no other
    // modifier is ever passed.
    void codes_data() {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<int>("code");
        // Key_Up with the keypad flag still gives 38, but Key_7 with it gives 103, not a digit's
        // code. Key_Exclam gives 49, the code of the digit key it shares. Key_Adiaeresis and
        // Key_unknown both fall back to UnnamedKeyCode.
        const std::tuple<const char*, int, bool, int> rows[] = {
            {"left", Qt::Key_Left, false, 37},
            {"up", Qt::Key_Up, false, 38},
            {"right", Qt::Key_Right, false, 39},
            {"down", Qt::Key_Down, false, 40},
            {"keypad arrow", Qt::Key_Up, true, 38},
            {"F7", Qt::Key_F7, false, 118},
            {"F1", Qt::Key_F1, false, 112},
            {"F12", Qt::Key_F12, false, 123},
            {"A", Qt::Key_A, false, 65},
            {"Z", Qt::Key_Z, false, 90},
            {"0", Qt::Key_0, false, 48},
            {"9", Qt::Key_9, false, 57},
            {"keypad 7", Qt::Key_7, true, 103},
            {"keypad +", Qt::Key_Plus, true, 107},
            {"space", Qt::Key_Space, false, 32},
            {"shift", Qt::Key_Shift, false, 16},
            {"ctrl", Qt::Key_Control, false, 17},
            {"alt", Qt::Key_Alt, false, 18},
            {"enter", Qt::Key_Return, false, 13},
            {"keypad enter", Qt::Key_Enter, true, 13},
            {"escape", Qt::Key_Escape, false, 27},
            {"tab", Qt::Key_Tab, false, 9},
            {"shifted 1", Qt::Key_Exclam, false, 49},
            {"minus", Qt::Key_Minus, false, 189},
            {"no code of its own", Qt::Key_Adiaeresis, false, UnnamedKeyCode},
            {"unknown", Qt::Key_unknown, false, UnnamedKeyCode},
        };
        // Each tuple is unpacked, and its first field becomes the row's tag.
        for (const auto& [name, key, keypad, code] : rows)
            QTest::newRow(name) << key << keypad << code;
    }
    void codes() {
        QFETCH(int, qtKey);
        QFETCH(bool, keypad);
        QFETCH(int, code);
        QCOMPARE(windowsKeyCode(qtKey, keypad ? Qt::KeypadModifier : Qt::NoModifier), code);
    }

    // With a screen reader listening, its own keys do not reach the game; every other key does,
    // and without one every key does.
    void screenReadersKeys_data() {
        // The readers column holds screenReadersKey's expected answer while a reader is listening.
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<bool>("readers");
        // Keypad rows such as 8, PageUp, Clear, Right and Enter count as the reader's keys. The
        // same keys off the keypad are not in the table, except Return, which is expected to reach
        // the game.
        const std::tuple<const char*, int, bool, bool> rows[] = {
            {"ctrl", Qt::Key_Control, false, true},
            {"shift", Qt::Key_Shift, false, true},
            {"alt", Qt::Key_Alt, false, true},
            {"altgr", Qt::Key_AltGr, false, true},
            {"super", Qt::Key_Super_L, false, true},
            {"meta", Qt::Key_Meta, false, true},
            {"caps lock", Qt::Key_CapsLock, false, true},
            {"insert", Qt::Key_Insert, false, true},
            {"keypad 8", Qt::Key_8, true, true},
            {"keypad page up", Qt::Key_PageUp, true, true},
            {"keypad begin", Qt::Key_Clear, true, true},
            {"keypad right", Qt::Key_Right, true, true},
            {"keypad enter", Qt::Key_Enter, true, true},
            {"up", Qt::Key_Up, false, false},
            {"F7", Qt::Key_F7, false, false},
            {"space", Qt::Key_Space, false, false},
            {"A", Qt::Key_A, false, false},
            {"enter", Qt::Key_Return, false, false},
        };
        for (const auto& [name, key, keypad, readers] : rows)
            QTest::newRow(name) << key << keypad << readers;
    }
    void screenReadersKeys() {
        QFETCH(int, qtKey);
        QFETCH(bool, keypad);
        QFETCH(bool, readers);
        // The same modifiers go to both calls, so the only thing that changes between them is
        // whether a reader is listening.
        const Qt::KeyboardModifiers modifiers = keypad ? Qt::KeypadModifier : Qt::NoModifier;
        QCOMPARE(screenReadersKey(qtKey, modifiers, true), readers);
        // With no reader listening, every row must reach the game, even the modifier keys.
        QVERIFY(!screenReadersKey(qtKey, modifiers, false));
    }

    void anUnnamedKeyIsNeitherAnArrowNorF7() {
        // 37 to 40 are the arrows and 118 is F7, as in codes_data. The fallback must differ from
        // each so that an unnamed key is never taken for one of them.
        for (int special : {37, 38, 39, 40, 118})
            QVERIFY(UnnamedKeyCode != special);
    }
};

// A QCoreApplication is enough; no windows are created.
QTEST_GUILESS_MAIN(TestWindowsKeyCode)
#include "tst_windowskeycode.moc"
