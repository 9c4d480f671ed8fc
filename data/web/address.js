// What the page's address asks of the game, read in one place: by the page (page.js, which puts what
// it read on Module before the game is loaded) and by the game's start (pre.js, into which the build
// copies this file too, for a page without page.js).
//   index.html?verify=URL    checks the recorded session at URL, says one line and stops
//   index.html?replay=URL    watches it
//   index.html?best=NAME     watches the best run kept as NAME in the player's folder, then plays
//   index.html?record        plays and records; the file is offered for download at the end
//   index.html?lang=en       the language of the texts (else the browser's)
//   index.html?mute          starts with the sound off
//   index.html?verbose       says what the game does, in the console
// A session's address is a non-empty value; verify wins over replay, replay over best, and any of
// them over record.

// Where a recording is written before it is offered for download.
var volukiraRecordingFile = '/volukira-recording.vkr';

// Where the best runs the game keeps lie in the page's file system (the player's folder, kept in the
// browser's storage: src/platform/os/web/pre.js).
var volukiraBestRunsFolder = '/player/best-runs';

// Where a fetched replay lies in the page's file system: the address as given where it is a plain
// relative path (so that the verdict names it as --verify names a file on the desktop), else its
// last part.
function volukiraReplayPath(address) {
  var plain = /^[A-Za-z0-9_][A-Za-z0-9_.\/-]*$/.test(address) && address.split('/').indexOf('..') < 0;
  if (plain) return address;
  var name = address.split(/[?#]/)[0].split('/').pop();
  return name ? name.replace(/[^A-Za-z0-9_.-]/g, '_') : 'replay.vkr';
}

// The address's query (location.search) read as {session: null or {mode: 'verify' | 'replay' |
// 'record', address, path, kept: a best run of the player's folder, not fetched}, verifying, recording, language, mute, verbose, commandLine: the game's
// arguments}.
function volukiraReadAddress(search) {
  var query = new URLSearchParams(search || '');
  var session = null;
  var modes = ['verify', 'replay'];
  for (var i = 0; i < modes.length && !session; i++) {
    var address = query.get(modes[i]);
    if (address) session = {mode: modes[i], address: address, path: volukiraReplayPath(address)};
  }
  var best = query.get('best');
  // Only a file's name: nothing outside the best runs' folder.
  if (!session && best && /^[A-Za-z0-9_][A-Za-z0-9_.-]*$/.test(best)) {
    session = {mode: 'replay', address: '', path: volukiraBestRunsFolder + '/' + best, kept: true};
  }
  if (!session && query.has('record')) session = {mode: 'record', address: '', path: volukiraRecordingFile};
  var read = {
    session: session,
    verifying: !!session && session.mode === 'verify',
    recording: !!session && session.mode === 'record',
    language: query.get('lang') || '',
    mute: query.has('mute'),
    verbose: query.has('verbose'),
    commandLine: [],
  };
  if (session) read.commandLine.push('--' + session.mode, session.path);
  if (session && session.kept) read.commandLine.push('--then-play');
  if (read.language) read.commandLine.push('--lang', read.language);
  if (read.mute) read.commandLine.push('--mute');
  if (read.verbose) read.commandLine.push('--verbose');
  return read;
}
