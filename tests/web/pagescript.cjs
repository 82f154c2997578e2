// SPDX-License-Identifier: MIT
// A page script as the page has it: a plain script declaring its factory, which the test builds
// with what it gives it, and the window's design, as the build puts it into the page.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const { execFileSync } = require('node:child_process');

const repo = path.join(__dirname, '..', '..');

const design = JSON.parse(execFileSync('python3',
  [path.join(repo, 'src', 'game', 'form1design.py'), 'values']));

// The factory a script of src/web declares by name.
function factory(file, name) {
  const source = fs.readFileSync(path.join(repo, 'src', 'web', file), 'utf8');
  return vm.runInThisContext(source + '\n;' + name, { filename: file });
}

module.exports = { design, factory };
