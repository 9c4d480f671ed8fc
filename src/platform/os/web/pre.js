// The page's side of the game, run before the game starts (emcc --pre-js): the command line read
// from the page's address, a replay fetched into the page's file system, and the player's folder kept
// in the browser's storage.
//   index.html?verify=URL    checks the recorded session at URL, says one line and stops
//   index.html?replay=URL    watches it
//   index.html?record        plays and records; the file is offered for download at the end
//   index.html?lang=en       the language of the texts (else the browser's)
//   index.html?mute          starts with the sound off
// The player's folder (settings and best run, the constant kPlayerFolder of page_folders.h).
var volukiraPlayerFolder = '/player';
// Where a recording is written before it is offered for download.
var volukiraRecordingFile = '/volukira-recording.vkr';

Module['arguments'] = Module['arguments'] || [];
Module['preRun'] = Module['preRun'] || [];
if (!Array.isArray(Module['preRun'])) Module['preRun'] = [Module['preRun']];

// Where a fetched replay lies in the page's file system: the address as given where it is a plain
// relative path (so that the verdict names it as --verify names a file on the desktop), else its
// last part.
function volukiraReplayPath(address) {
  var plain = /^[A-Za-z0-9_][A-Za-z0-9_.\/-]*$/.test(address) && address.split('/').indexOf('..') < 0;
  if (plain) return address;
  var name = address.split(/[?#]/)[0].split('/').pop();
  return name ? name.replace(/[^A-Za-z0-9_.-]/g, '_') : 'replay.vkr';
}

(function readTheAddress() {
  var query = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');
  var args = Module['arguments'];
  var sessions = ['verify', 'replay'];
  for (var i = 0; i < sessions.length; i++) {
    var mode = sessions[i];
    var address = query.get(mode);
    if (!address) continue;
    var path = volukiraReplayPath(address);
    args.push('--' + mode, path);
    Module['volukiraSession'] = {mode: mode, address: address, path: path};
    Module['preRun'].push(function fetchTheReplay() {
      var session = Module['volukiraSession'];
      addRunDependency('replay');
      fetch(session.address)
        .then(function (response) {
          if (!response.ok) throw new Error(session.address + ': ' + response.status + ' ' + response.statusText);
          return response.arrayBuffer();
        })
        .then(function (bytes) {
          var folder = session.path.split('/').slice(0, -1).join('/');
          if (folder) FS.mkdirTree(folder);
          FS.writeFile(session.path, new Uint8Array(bytes));
        })
        .catch(function (error) {
          // The game then says the file cannot be read, as --verify of a missing file does.
          err('cannot fetch the replay ' + error.message);
        })
        .finally(function () {
          removeRunDependency('replay');
        });
    });
    break;
  }
  if (!Module['volukiraSession'] && query.has('record')) {
    args.push('--record', volukiraRecordingFile);
    Module['volukiraSession'] = {mode: 'record', path: volukiraRecordingFile};
  }
  var language = query.get('lang');
  if (language) args.push('--lang', language);
  if (query.has('mute')) args.push('--mute');
  if (query.has('verbose')) args.push('--verbose');
})();

// The player's folder is read from the browser's storage before the game starts; after the game
// writes a file there whole, the folder is stored again. Stores never overlap: one asked for while
// another runs follows it.
Module['preRun'].push(function loadThePlayersFiles() {
  FS.mkdir(volukiraPlayerFolder);
  FS.mount(IDBFS, {}, volukiraPlayerFolder);
  addRunDependency('player-files');
  FS.syncfs(true, function (error) {
    if (error) err('the settings and best run kept by the browser cannot be read: ' + error);
    removeRunDependency('player-files');
  });
});

(function () {
  var storing = false;
  var again = false;
  function store() {
    storing = true;
    again = false;
    FS.syncfs(false, function (error) {
      if (error) err('the settings and best run cannot be kept by the browser: ' + error);
      storing = false;
      if (again) store();
      else if (Module['onPlayerFilesKept']) Module['onPlayerFilesKept']();
    });
  }
  Module['keepPlayerFiles'] = function () {
    if (storing) again = true;
    else store();
  };
})();

// The recorded session, once the game has written it, as a file of bytes (null without one).
Module['recordedSession'] = function () {
  try {
    return FS.readFile(volukiraRecordingFile);
  } catch (e) {
    return null;
  }
};
