// What the page's address asks of the game (data/web/address.js), read once for the page and the
// game's start alike: a table of addresses and what each is read as.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';

const script = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../data/web/address.js');
const context = {URLSearchParams};
vm.runInNewContext(fs.readFileSync(script, 'utf8'), context);
const read = (search) => context.volukiraReadAddress(search);

const cases = [
  {search: '', mode: null, commandLine: []},
  {search: '?verify=tests/replays/run.vkr', mode: 'verify', commandLine: ['--verify', 'tests/replays/run.vkr']},
  {search: '?replay=runs/best.vkr', mode: 'replay', commandLine: ['--replay', 'runs/best.vkr']},
  {search: '?record', mode: 'record', commandLine: ['--record', '/volukira-recording.vkr']},
  // A session's address must be there: an empty one asks for nothing, for the page as for the game.
  {search: '?verify=', mode: null, commandLine: []},
  {search: '?verify=&record', mode: 'record', commandLine: ['--record', '/volukira-recording.vkr']},
  {search: '?replay=a.vkr&record', mode: 'replay', commandLine: ['--replay', 'a.vkr']},
  {search: '?replay=a.vkr&verify=b.vkr', mode: 'verify', commandLine: ['--verify', 'b.vkr']},
  // An address that is not a plain relative path lies in the page's files by its last part.
  {search: '?replay=' + encodeURIComponent('https://example.org/runs/my run.vkr?x=1'), mode: 'replay',
    commandLine: ['--replay', 'my_run.vkr']},
  {search: '?verify=../up.vkr', mode: 'verify', commandLine: ['--verify', 'up.vkr']},
  {search: '?lang=ja&mute&verbose', mode: null, commandLine: ['--lang', 'ja', '--mute', '--verbose']},
  {search: '?record&lang=en&mute', mode: 'record', commandLine: ['--record', '/volukira-recording.vkr', '--lang', 'en', '--mute']},
  // A best run kept in the player's folder, by its file's name alone, watched and then played.
  {search: '?best=2026-01-02_03-04-05.vkr&lang=en', mode: 'replay',
    commandLine: ['--replay', '/player/best-runs/2026-01-02_03-04-05.vkr', '--then-play', '--lang', 'en']},
  {search: '?best=../settings.toml', mode: null, commandLine: []},
  {search: '?best=a/b.vkr&record', mode: 'record', commandLine: ['--record', '/volukira-recording.vkr']},
  {search: '?replay=a.vkr&best=b.vkr', mode: 'replay', commandLine: ['--replay', 'a.vkr']},
];

for (const {search, mode, commandLine} of cases) {
  test(`"${search}" asks for ${mode ?? 'play'}: ${commandLine.join(' ') || 'no arguments'}`, () => {
    const asked = read(search);
    assert.equal(asked.session ? asked.session.mode : null, mode);
    assert.equal(asked.verifying, mode === 'verify');
    assert.equal(asked.recording, mode === 'record');
    assert.deepEqual([...asked.commandLine], commandLine);
  });
}
