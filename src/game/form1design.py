#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Turns the window's design (form1.json) into what each part of the game reads it as.

    form1design.py header OUT              the C++ header of the game and the window
    form1design.py page TEMPLATE SCRIPT... OUT  the page: its window's controls, the design's
                                           values and the window's opening scripts put in
    form1design.py captions OUT            every caption and message, one a line
    form1design.py values                  the page scripts' values, as JSON
    form1design.py shell                   the values the shell scripts use, as assignments
    form1design.py check-page SCRIPT...    fails when a page script names a screen or notice
                                           kind the design lacks, or writes one out as a string

The page template's {{a.b}} stand for the table's values (keys.left) and a few derived ones."""

import html
import json
import os
import re
import sys

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'form1.json')


def load(path=TABLE):
    with open(path, encoding='utf-8') as f:
        return json.load(f)


def controls(table, parent=None, within=None):
    """Every control from the bottom of the drawing order up, each with its parent's name."""
    for control in (table['controls'] if within is None else within):
        yield control, parent
        yield from controls(table, control['name'], control.get('controls', []))


def by_name(table):
    return {c['name']: (c, parent) for c, parent in controls(table)}


def window_place(table, name):
    """A control's place in the window: a screen's controls lie inside its one-pixel edge."""
    control, parent = by_name(table)[name]
    left, top, width, height = control['place']
    while parent:
        outer, parent_of_outer = by_name(table)[parent]
        if outer['kind'] == 'screen':
            left, top = left + 1, top + 1
        else:
            left, top = left + outer['place'][0], top + outer['place'][1]
        parent = parent_of_outer
    return left, top, width, height


def pixels(points):
    """A point size at 96 dpi in whole pixels, as the window rounds it."""
    return int(points * 96 / 72 + 0.5)


def values(table):
    """What the page's scripts and tests read: the window's size, the board, the pictures in
    the game's order, the tab order, the keys the page sends, and the screens' and notices'
    names (each its own name, so that a script names them as Form1Design.screens.Mission)."""
    return {'width': table['window']['width'], 'height': table['window']['height'],
            'board': {k: table['board'][k]
                      for k in ('name', 'left', 'top', 'cell', 'columns', 'rows')},
            'pictures': [p['name'] for p in table['pictures']],
            'tabOrder': table['tabOrder'], 'keys': table['keys'],
            'screens': {name: name for name in table['screens']},
            'notices': {name: name for name, _ in table['notices']}}


# The C++ header.

def cpp_string(text):
    if text is None:
        return 'nullptr'
    out = ''.join(c if 32 <= ord(c) < 127 and c not in '"\\' else
                  '\\' + c if c in '"\\' else '\\u%04x' % ord(c) for c in text)
    return '"%s"' % out


def cpp_colour(colour):
    return '0x%s' % colour.lstrip('#').upper() if colour else '0'


def cpp_control(control, parent):
    family, points, *bold = control.get('font', [None, 0])
    return ('    {%s, Kind::%s, %s, {%s}, %s, {%s, %s, %s}, %s, %s, %s, %s, %s},' % (
        cpp_string(control['name']), control['kind'].capitalize(), cpp_string(parent),
        ', '.join(str(v) for v in control.get('place', [0, 0, 0, 0])),
        cpp_string(control.get('picture')), cpp_string(family), points,
        'true' if bold else 'false', cpp_colour(control.get('colour')),
        cpp_colour(control.get('ground')), 'true' if control.get('align') == 'center' else 'false',
        cpp_string(control.get('caption')), 'true' if control.get('hidden') else 'false'))


def header(table):
    window, board, keys = table['window'], table['board'], table['keys']
    lines = [
        '// Made by form1design.py from form1.json, the window\'s design: edit that instead.',
        '#pragma once', '', '#include <cstdint>', '', 'namespace tarnwick::design {', '',
        'enum class Kind : std::uint8_t { Label, Screen, Button, Frame, Image };',
        'struct Place { int left, top, width, height; };',
        'struct Font { const char* family; double points; bool bold; };',
        '// A control in its parent (nullptr: the window); colours are 0xRRGGBB.',
        'struct Control {', '    const char* name;', '    Kind kind;', '    const char* parent;',
        '    Place place;', '    const char* picture;', '    Font font;',
        '    std::uint32_t colour, ground;', '    bool centred;', '    const char* caption;',
        '    bool hidden;', '};',
        'struct Template { const char* name; const char* art; int left, top; };',
        'struct StandIn { const char* family; const char* standIn; };', '',
        'inline constexpr const char* WindowName = %s;' % cpp_string(window['name']),
        'inline constexpr int WindowWidth = %d, WindowHeight = %d;' % (
            window['width'], window['height']),
        'inline constexpr std::uint32_t WindowBackground = %s;' % cpp_colour(
            window['background']),
        'inline constexpr const char* BoardName = %s;' % cpp_string(board['name']),
        'inline constexpr int BoardLeft = %d, BoardTop = %d, CellSize = %d;' % (
            board['left'], board['top'], board['cell']),
        'inline constexpr int BoardColumns = %d, BoardRows = %d;' % (
            board['columns'], board['rows']),
        '// The board lies over the first PicturesUnderBoard pictures and under the rest.',
        'inline constexpr int PicturesUnderBoard = %d;' % board['picturesUnder'],
        'inline constexpr int KeyLeft = %d, KeyUp = %d, KeyRight = %d, KeyDown = %d, '
        'KeyF7 = %d;' % (keys['left'], keys['up'], keys['right'], keys['down'], keys['f7']),
        'inline constexpr const char* VictoryMessage = %s;' % cpp_string(
            table['messages']['victory']),
        'inline constexpr const char* FailureMessage = %s;' % cpp_string(
            table['messages']['failure']),
        '', 'inline constexpr StandIn StandIns[] = {']
    lines += ['    {%s, %s},' % (cpp_string(family), cpp_string(standIn))
              for family, standIn in table['fontStandIns'].items()]
    lines += ['};', '', '// The pictures a board cell can show, in the game\'s order.',
              'inline constexpr Template Pictures[] = {']
    lines += ['    {%s, %s, %d, %d},' % (cpp_string(p['name']), cpp_string(p['art']), p['left'],
                                         p['top']) for p in table['pictures']]
    lines += ['};', '', 'inline constexpr Control Controls[] = {']
    lines += [cpp_control(c, parent) for c, parent in controls(table)]
    lines += ['};', '', 'inline constexpr const char* TabOrder[] = {']
    lines += ['    %s,' % cpp_string(name) for name in table['tabOrder']]
    lines += ['};', '', '}  // namespace tarnwick::design', '']
    return '\n'.join(lines + names(table))


def names(table):
    """The names the game and every window share, as C++: the controls, the controls the game
    switches, the screens and the notice kinds, each enumeration with its names in its order."""
    known = {c['name']: c for c, _ in controls(table)}
    missing = [name for name in table['switched'] if name not in known]
    if missing:
        raise SystemExit('form1.json: switched controls not in the design: %s' % missing)

    def enumeration(name, about, values, comments=None):
        out = ['// ' + about, 'enum class %s : std::uint8_t {' % name]
        for i, value in enumerate(values):
            comment = '  // ' + comments[i] if comments else ''
            out.append('    %s,%s' % (value, comment))
        out += ['};', 'inline constexpr const char* %sNames[] = {' % name]
        out += ['    %s,' % cpp_string(value) for value in values]
        return out + ['};', '']
    lines = ['namespace tarnwick {', '']
    lines += enumeration('Control', 'Every control of the window, by its name in the design, '
                         'from the bottom of the drawing order up.', list(known))
    lines += ['inline constexpr int ControlCount = %d;' % len(known), '',
              '// The controls the game shows and hides, in the order a window switches them, '
              'each as',
              '// X(control, shown when the window opens).',
              '#define TARNWICK_SWITCHED(X) \\']
    lines += ['    X(%s, %s) \\' % (name, 'false' if known[name].get('hidden') else 'true')
              for name in table['switched']]
    lines += ['', 'inline constexpr int SwitchedCount = %d;' % len(table['switched']), '']
    lines += enumeration('Screen', 'The screen the player is on.', table['screens'])
    lines += enumeration('NoticeKind', 'What a notice tells, and the values it carries.',
                         [n for n, _ in table['notices']], [a for _, a in table['notices']])
    return lines + ['}  // namespace tarnwick', '']


# The page.

def css_colour(colour):
    """#rrggbb as the page writes it, #rgb where it can."""
    c = colour.lstrip('#').lower()
    return '#' + (c[::2] if c[::2] == c[1::2] else c)


def css_font(table, font):
    family, points, *bold = font
    return "font:%s%dpx '%s'" % ('bold ' if bold else '', pixels(points),
                                 table['fontStandIns'][family])


def css_place(control):
    left, top, width, height = control['place']
    return 'left:%dpx;top:%dpx;width:%dpx;height:%dpx' % (left, top, width, height)


def attributes(control, tab_order, style):
    out = ' id="%s"' % control['name']
    if control['kind'] in ('screen', 'frame'):
        out += ' role="group"'
    if control.get('hidden'):
        out += ' hidden'
    if control['name'] in tab_order:
        out += ' tabindex="0"'
    return out + (' style="%s"' % ';'.join(style) if style else '')


def page_control(table, control, tab_order, indent):
    kind, name = control['kind'], control['name']
    caption = html.escape(control.get('caption', ''), quote=False)
    inner = [page_control(table, c, tab_order, indent + '  ') for c in control.get('controls', [])]
    if kind == 'label':
        style = [css_place(control), 'color:' + css_colour(control['colour']),
                 'background:' + css_colour(control['ground']),
                 'text-align:' + control['align'], css_font(table, control['font'])]
        return '%s<div class="label"%s>%s</div>' % (indent, attributes(control, tab_order, style),
                                                    caption)
    if kind == 'button':
        style = [css_place(control), css_font(table, control['font']),
                 '--face:' + css_colour(control['ground'])]
        return '%s<button%s>%s</button>' % (indent, attributes(control, tab_order, style),
                                            caption)
    if kind == 'image':
        left, top, width, height = control['place']
        return '%s<img%s data-picture="%s" width="%d" height="%d" alt="">' % (
            indent, attributes(control, tab_order, ['left:%dpx;top:%dpx' % (left, top)]),
            control['picture'], width, height)
    if kind == 'screen':
        # A screen is one pixel larger than the window, its edge included. The one shown when
        # the page opens has its picture fetched first, in the set for the screen's density.
        window = table['window']
        style = ['width:%dpx;height:%dpx' % (window['width'] + 1, window['height'] + 1)]
        picture = control['picture']
        lines = ['%s<div class="screen"%s>' % (indent, attributes(control, tab_order, style)),
                 '%s  <img data-picture="%s" width="%d" height="%d"%s alt="">' % (
                     indent, picture, window['width'], window['height'],
                     '' if control.get('hidden') else ' fetchpriority="high"')]
        if not control.get('hidden'):
            lines += ['%s  <script>' % indent,
                      '%s    document.currentScript.previousElementSibling.src =' % indent,
                      "%s      Module.WindowFit.picture('%s', Module.WindowFit.twice());" % (
                          indent, picture),
                      '%s  </script>' % indent]
        return '\n'.join(lines + inner + [indent + '</div>'])
    if kind == 'frame':
        style = [css_place(control), 'background:' + css_colour(control['ground'])]
        return '\n'.join(['%s<div%s>' % (indent, attributes(control, tab_order, style))] +
                         inner + [indent + '</div>'])
    raise ValueError('%s: no kind "%s"' % (name, kind))


def window_markup(table):
    window, board = table['window'], table['board']
    # The controls that take the focus do so in the order they come in the page.
    tab_order = table['tabOrder']
    focusable = [c['name'] for c, _ in controls(table) if c['name'] in tab_order]
    if focusable != tab_order:
        raise ValueError('the tab order %s is not the page order %s' % (tab_order, focusable))
    width, height = board['columns'] * board['cell'], board['rows'] * board['cell']
    lines = ['<div id="%s" role="application" tabindex="0" style="width:%dpx;height:%dpx">' % (
        window['name'], window['width'], window['height'])]
    templates = ['  <img id="%s" hidden data-picture="%s" style="left:%dpx;top:%dpx" alt="">' % (
        p['name'], p['art'], p['left'], p['top']) for p in table['pictures']]
    lines += templates[:board['picturesUnder']]
    # The canvas is the picture; the page's script puts the board's words beside it.
    lines.append('  <canvas id="%s" aria-hidden="true" width="%d" height="%d" '
                 'style="left:%dpx;top:%dpx;width:%dpx;height:%dpx"></canvas>' % (
                     board['name'], width, height, board['left'], board['top'], width, height))
    lines += templates[board['picturesUnder']:]
    lines += [page_control(table, c, tab_order, '  ') for c in table['controls']]
    return '\n'.join(lines + ['</div>'])


def opening_picture(table):
    return next(c['picture'] for c, _ in controls(table)
                if c['kind'] == 'screen' and not c.get('hidden'))


def page(table, template, script):
    """The page: the window's controls in place of <!-- Form1 -->, the design's values and the
    window's opening script in place of <!-- windowfit.js -->, and {{a.b}} filled in."""
    derived = {'picture': opening_picture(table),
               'picture2x': re.sub(r'(\.\w+)$', r'@2x\1', opening_picture(table))}

    def value(match):
        found = derived if match.group(1) in derived else table
        for key in match.group(1).split('.'):
            found = found[key]
        return str(found)
    out = re.sub(r'\{\{([\w.]+)\}\}', value, template)
    out = out.replace('<!-- Form1 -->', window_markup(table))
    design = 'var Form1Design = %s;\n' % json.dumps(values(table), separators=(',', ':'))
    return out.replace('<!-- windowfit.js -->', '<script>\n%s%s</script>' % (design, script))


# The page's scripts, checked against the design: they name the game's screens and notice kinds
# only as screens.X and notices.X of the design's values, where X is one the design has, and
# never write one out in quotes, where a misspelling would pass unseen.

def script_parts(source):
    """The source's code and its string literals, as (kind, text, line) with kind 'code' or
    'string', comments left out. A template literal's ${...} is taken as string: the page's
    scripts put only plain values there. A regular expression is read as code, which holds
    while none has a quote or a comment's slashes in it."""
    parts = []
    at, line, code, code_line = 0, 1, [], 1
    while at < len(source):
        two = source[at:at + 2]
        if two in ('//', '/*'):
            end = source.find('\n' if two == '//' else '*/', at + 2)
            end = len(source) if end < 0 else end + (0 if two == '//' else 2)
            line += source.count('\n', at, end)
            code.append(' ')
            at = end
        elif source[at] in '\'"`':
            quote, start = source[at], at + 1
            at = start
            while at < len(source) and source[at] != quote:
                at += 2 if source[at] == '\\' else 1
            parts.append(('code', ''.join(code), code_line))
            parts.append(('string', source[start:at], line))
            line += source.count('\n', start, at)
            code, code_line = [], line
            at += 1
        else:
            line += source[at] == '\n'
            code.append(source[at])
            at += 1
    parts.append(('code', ''.join(code), code_line))
    return parts


def check_page(table, path, source):
    """What is wrong with the names in one page script, one message a fault."""
    known = {'screens': set(table['screens']), 'notices': {n for n, _ in table['notices']}}
    faults = []
    for kind, text, line in script_parts(source):
        if kind == 'string':
            for group, names in sorted(known.items()):
                if text in names:
                    faults.append('%s:%d: %r written out: name it as %s.%s' % (
                        path, line, text, group, text))
            continue
        # Screens.X too, as a script may call its copy of them.
        for match in re.finditer(r'\b(screens|notices)\s*\.\s*([A-Za-z_$][\w$]*)', text,
                                 re.IGNORECASE):
            group, name = match.group(1).lower(), match.group(2)
            if name not in known[group]:
                faults.append('%s:%d: the design has no %s named %s' % (
                    path, line + text.count('\n', 0, match.start()), group[:-1], name))
    return faults


# The rest.

def captions(table):
    texts = [c['caption'] for c, _ in controls(table) if 'caption' in c]
    return '\n'.join(texts + list(table['messages'].values())) + '\n'


def shell(table):
    """The window's size, the board's and each control's middle in the window (Command1_at)."""
    window, board = table['window'], table['board']
    lines = ['window_width=%d window_height=%d' % (window['width'], window['height']),
             'board_left=%d board_top=%d cell_size=%d board_columns=%d board_rows=%d' % (
                 board['left'], board['top'], board['cell'], board['columns'], board['rows'])]
    for control, _ in controls(table):
        if 'place' in control:
            left, top, width, height = window_place(table, control['name'])
            lines.append('%s_at=(%d %d)' % (control['name'], left + width // 2,
                                            top + height // 2))
    return '\n'.join(lines) + '\n'


def write(path, text):
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


def main(argv):
    table = load()
    command = argv[1] if len(argv) > 1 else ''
    if command == 'header' and len(argv) == 3:
        write(argv[2], header(table))
    elif command == 'page' and len(argv) >= 5:
        with open(argv[2], encoding='utf-8') as f:
            template = f.read()
        script = ''
        for path in argv[3:-1]:
            with open(path, encoding='utf-8') as f:
                script += f.read()
        write(argv[-1], page(table, template, script))
    elif command == 'captions' and len(argv) == 3:
        write(argv[2], captions(table))
    elif command == 'values' and len(argv) == 2:
        sys.stdout.write(json.dumps(values(table)) + '\n')
    elif command == 'shell' and len(argv) == 2:
        sys.stdout.write(shell(table))
    elif command == 'check-page' and len(argv) >= 3:
        faults = []
        for path in argv[2:]:
            with open(path, encoding='utf-8') as f:
                faults += check_page(table, path, f.read())
        for fault in faults:
            sys.stderr.write(fault + '\n')
        return 1 if faults else 0
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
