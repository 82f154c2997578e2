// SPDX-License-Identifier: MIT
// The news the page's parts tell each other: only by the names the page has, each to every part
// listening for it, and the page's states in their order.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { design, factory } = require('./pagescript.cjs');

const PageEvents = factory('pageevents.js', 'pageEvents')();
const pageLife = () => factory('pagelife.js', 'pageLife')({ design, PageEvents });

test('news by a name the page does not have throws, listened for or told', () => {
  // A misspelt notice, a screen (not news), a constant the design or PageEvents lacks.
  for (const name of ['Smashd', design.screens.Mission, design.notices.Smashd, PageEvents.Press]) {
    const life = pageLife();
    assert.throws(() => life.on(name, () => {}), /no news named/, String(name));
    assert.throws(() => life.tell(name, {}), /no news named/, String(name));
  }
});

test('the game\'s notices and the page\'s own news reach every listener, in order', () => {
  const life = pageLife();
  const heard = [];
  for (const name of [design.notices.Smashed, PageEvents.timer, design.notices.Smashed])
    life.on(name, (news) => heard.push([name, news]));
  life.tell(design.notices.Smashed, 1);
  life.tell(PageEvents.timer, 2);
  life.tell(design.notices.Outcome, 3);  // no one listens: nothing happens
  assert.deepStrictEqual(heard, [['Smashed', 1], ['Smashed', 1], ['timer', 2]]);
});

test('the page opens, plays and ends, each state told once, and stays ended', () => {
  const life = pageLife();
  const told = [];
  for (const state of [PageEvents.opening, PageEvents.playing, PageEvents.ended])
    life.on(state, () => told.push(state));
  assert.strictEqual(life.state, PageEvents.opening);
  for (const state of [PageEvents.playing, PageEvents.playing, PageEvents.ended,
    PageEvents.playing])
    life.become(state);
  assert.deepStrictEqual(told, ['playing', 'ended']);
  assert.strictEqual(life.state, PageEvents.ended);
});
