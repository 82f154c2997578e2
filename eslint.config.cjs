// SPDX-License-Identifier: MIT
// The lint of the page's scripts and their tests (bash scripts/lint.sh): eslint's recommended
// rules, no name used that is not declared. The page's parts see only the browser's names: what
// each uses it is given (its factory's parameters), or declares. Only the page's entry point
// and the game's calls into the page see the emscripten module and the window's design.
'use strict';

const js = require('@eslint/js');
const globals = require('globals');

const script = { ecmaVersion: 2022, sourceType: 'script' };

module.exports = [
  js.configs.recommended,
  {
    files: ['src/web/*.js'],
    languageOptions: { ...script, globals: globals.browser },
  },
  {
    // The entry point, and the page's calls the game's code makes (a --js-library, whose
    // functions emscripten puts among its own, beside its runtime's).
    files: ['src/web/pagemain.js', 'src/web/form1library.js'],
    languageOptions: { globals: { Module: 'writable', Form1Design: 'readonly' } },
  },
  {
    files: ['src/web/form1library.js'],
    languageOptions: { globals: { mergeInto: 'readonly', LibraryManager: 'readonly',
      UTF8ToString: 'readonly', HEAP32: 'readonly' } },
  },
  {
    // The service worker is a template the build writes its file lists into (offline.py): not
    // a script until then.
    ignores: ['src/web/sw.js'],
  },
  {
    files: ['tests/web/*.js', 'tests/web/*.cjs', 'eslint.config.cjs'],
    languageOptions: { ecmaVersion: 2022, sourceType: 'commonjs', globals: globals.node },
  },
];
