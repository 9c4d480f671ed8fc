// The page's side of the game, run before the game starts (emcc --pre-js, after data/web/address.js,
// which reads the page's address): the command line from the address, a replay fetched into the
// page's file system, and the player's folder kept in the browser's storage.
// The player's folder (settings and best run, the constant kPlayerFolder of page_folders.h).
var volukiraPlayerFolder = '/player';

Module['arguments'] = Module['arguments'] || [];
Module['preRun'] = Module['preRun'] || [];
if (!Array.isArray(Module['preRun'])) Module['preRun'] = [Module['preRun']];

(function followTheAddress() {
  // As the page read it, or read here where the page around the game did not.
  var asked = Module['volukiraAddress'] || volukiraReadAddress(typeof location !== 'undefined' ? location.search : '');
  Module['volukiraAddress'] = asked;
  Array.prototype.push.apply(Module['arguments'], asked.commandLine);
  var session = asked.session;
  if (!session || session.mode === 'record' || session.kept) return;  // a best run is in the player's folder
  Module['preRun'].push(function fetchTheReplay() {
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
})();

// The game's files beyond its first frame's come in a second download (volukira-more.data, laid out
// by volukiraMoreFiles, which the build writes before this script): asked for when the game first
// waits for one, once its first frame is shown, so that it is not in the way of the title, on a
// slow network nor on a slow processor. Until each file's
// whole is written over it, it holds its first bytes, which is all a load looks at; the game waits
// for a file's whole before it decodes it (Module.volukiraFileIsWhole, Module.volukiraWholeFile:
// os/web/places.cpp). A download that fails leaves the game without those pictures and sounds, and
// the page says which file the host did not give (Module.onFilesNotDownloaded).
(function () {
  var more = typeof volukiraMoreFiles === 'object' ? volukiraMoreFiles : {name: '', entries: []};
  var coming = {};
  more.entries.forEach(function (entry) {
    coming[entry.path] = true;
  });
  var arrived = null;  // a promise, true once every file is written whole, false if they cannot be
  // The files are written over their first bytes only once those are in place: once the runtime has
  // started (the first part unpacked).
  var started = null;
  function download() {
    if (arrived) return arrived;
    if (more.entries.length === 0) return (arrived = Promise.resolve(true));
    var bytes = fetch(more.name).then(function (response) {
      if (!response.ok) {
        var refused = new Error(more.name + ' (HTTP ' + response.status + ')');
        refused.refusedFile = refused.message;
        throw refused;
      }
      return response.arrayBuffer();
    });
    arrived = Promise.all([bytes, started || Promise.resolve()])
      .then(function (both) {
        var data = new Uint8Array(both[0]);
        var at = 0;
        more.entries.forEach(function (entry) {
          if (at + entry.size > data.length) throw new Error(more.name + ' is cut short');
          FS.writeFile(entry.path, data.subarray(at, at + entry.size));
          at += entry.size;
          delete coming[entry.path];
        });
        return true;
      })
      .catch(function (error) {
        err('cannot download the game\'s files: ' + (error && error.message));
        if (Module['onFilesNotDownloaded']) Module['onFilesNotDownloaded']([error.refusedFile || more.name]);
        coming = {};
        return false;
      });
    return arrived;
  }
  Module['volukiraFileIsWhole'] = function (path) {
    return !coming[path];
  };
  Module['volukiraWholeFile'] = function (path) {
    return coming[path] ? download() : Promise.resolve(true);
  };
  // (A verified session decodes nothing, and asks for nothing more.)
  Module['preRun'].push(function waitForTheStart() {
    started = new Promise(function (resolve) {
      addOnInit(resolve);
    });
  });
})();

// The player's folder is read from the browser's storage before the game starts; after the game
// writes a file there whole, the folder is stored again. Stores never overlap: one asked for while
// another runs follows it. The storage is opened at once, while the WebAssembly is still coming
// (files can be written only once it has come).
Module['preInit'] = Module['preInit'] || [];
if (!Array.isArray(Module['preInit'])) Module['preInit'] = [Module['preInit']];
Module['preInit'].push(function openThePlayersStorage() {
  if (typeof IDBFS === 'object' && typeof IDBFS.getDB === 'function') IDBFS.getDB(volukiraPlayerFolder, function () {});
});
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
  // Whether a change of the player's folder is still to reach the browser's storage.
  Module['storingPlayerFiles'] = function () {
    return storing;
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
