// The page around the game: the download's progress and why a start failed, the start overlay that
// gives the game the keyboard and the sound, the buttons (options, full screen, and on touch screens
// pause and sound), the on-screen controls of touch devices, the verdict of a verified session, the
// recording's download, and the worker that keeps the game for offline play.
'use strict';

const page = {
  canvas: document.getElementById('canvas'),
  loading: document.getElementById('loading'),
  loadingText: document.getElementById('loading-text'),
  progress: document.getElementById('progress'),
  start: document.getElementById('start'),
  ended: document.getElementById('ended'),
  recording: document.getElementById('recording'),
  touch: document.getElementById('touch'),
  buttons: document.getElementById('buttons'),
  fullscreen: document.getElementById('fullscreen'),
  verdict: document.getElementById('verify-result'),
};
// What the address asks (address.js), read once: the game's start (pre.js) takes it from Module.
const asked = volukiraReadAddress(location.search);
const verifying = asked.verifying;
const recording = asked.recording;

// The page's few words, in the browser's language where the game has it.
const words = {
  en: {start: 'Click, tap or press a key to play', options: 'Options: the \u2699\uFE0E button at the top right, or the O key',
    optionsByTouch: 'Options: the \u2699\uFE0E button at the top right', ended: 'The game has ended.', again: 'Play again',
    download: 'Download the recording', stop: 'Stop and save the recording', failed: 'The game cannot start: ',
    notDownloaded: (files) => `${files} could not be downloaded.`, reload: 'Load the page again to try once more.',
    buttons: {options: 'Options', pause: 'Pause', sound: 'Sound on or off', fullscreen: 'Full screen'}},
  ja: {start: 'クリック、タップ、またはキーを押してスタート', options: 'オプション：右上の \u2699\uFE0E ボタン、または O キー',
    optionsByTouch: 'オプション：右上の \u2699\uFE0E ボタン', ended: 'ゲームは終了しました。', again: 'もう一度遊ぶ',
    download: 'リプレイをダウンロード', stop: '録画を終えて保存', failed: 'ゲームを開始できません: ',
    notDownloaded: (files) => `${files} をダウンロードできませんでした。`, reload: 'ページを読み込み直してください。',
    buttons: {options: 'オプション', pause: 'ポーズ', sound: '音のオン・オフ', fullscreen: 'フルスクリーン'}},
};
const said = (navigator.language || 'en').toLowerCase().startsWith('ja') ? words.ja : words.en;
document.documentElement.lang = said === words.ja ? 'ja' : 'en';
document.getElementById('start-text').textContent = said.start;
const whereTheOptionsAre = document.getElementById('start-options');
whereTheOptionsAre.textContent = said.options;
document.getElementById('ended-text').textContent = said.ended;
document.getElementById('again').textContent = said.again;
page.recording.textContent = said.download;
const stopRecording = document.getElementById('stop-recording');
stopRecording.textContent = said.stop;
const keyOfButton = {options: 'O', pause: 'P', sound: 'M', fullscreen: 'F11'};
for (const [name, label] of Object.entries(said.buttons)) {
  const button = document.getElementById(name);
  button.setAttribute('aria-label', label);
  button.title = `${label} (${keyOfButton[name]})`;
}

// The download of the game's files: emcc's messages carry "(done/total)". Once all are in, the page
// has nothing more to show of them: without a status to show, the program starts in the turn its
// last file comes in, rather than in a timer's after it.
function showStatus(text) {
  const counts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
  if (counts) {
    page.progress.max = Number(counts[2]);
    page.progress.value = Number(counts[1]);
    if (Number(counts[1]) >= Number(counts[2])) delete Module.setStatus;
  }
}

// The field's canvas: a square as large as the page allows, centred, `shown` device pixels a side.
// Where that is a whole multiple of the field, the canvas holds the field at its own size and the
// browser enlarges it with square pixels; else the canvas holds it at the whole multiple above the
// box, which the game draws with nearest neighbour (os/web/graphics.cpp) and the browser smooths
// down to the box: the field as crisp as the box allows, as on the desktop, and no more pixels drawn
// a frame than that needs, with no texture on the way.
const fieldSize = 640;
function layOutTheCanvas() {
  const ratio = window.devicePixelRatio || 1;
  const across = Math.round(window.innerWidth * ratio);
  const down = Math.round(window.innerHeight * ratio);
  const shown = Math.max(1, Math.min(across, down));
  const whole = shown % fieldSize === 0;
  page.canvasFactor = whole ? 1 : Math.ceil(shown / fieldSize);
  const style = page.canvas.style;
  style.width = style.height = `${shown / ratio}px`;
  style.left = `${Math.floor((across - shown) / 2) / ratio}px`;
  style.top = `${Math.floor((down - shown) / 2) / ratio}px`;
  page.canvas.classList.toggle('crisp', whole);
}
layOutTheCanvas();
window.addEventListener('resize', layOutTheCanvas);
document.addEventListener('fullscreenchange', layOutTheCanvas);

let gameStarted = false;
function started() {
  gameStarted = true;
  if ('serviceWorker' in navigator && !verifying) keepForOfflineWhenIdle();
  if (failure) return;  // a file of the game the host did not give, said already: it stays said
  page.loading.hidden = true;
  // The first key, click or touch also wakes the browser's audio: a verified session is silent
  // and needs none.
  if (!verifying) page.start.hidden = false;
  if (recording) stopRecording.hidden = false;
}

// The first key, click or tap in the page takes the start overlay away, and does nothing else: the
// game never hears it (it would have gone on from the title), nor does a button under the finger.
// It is the gesture that lets the page play sound, which SDL's own listeners would have started:
// the page starts it here.
let keyThatLifted = null;
function leaveOverlay(event) {
  if (page.start.hidden || !event.isTrusted) return;
  event.stopImmediatePropagation();
  if (event.type === 'touchstart') event.preventDefault();  // no click follows under the finger
  if (event.type === 'keydown') keyThatLifted = event.code;
  page.start.hidden = true;
  page.canvas.focus();
  const audio = Module.SDL2 && Module.SDL2.audioContext;
  if (audio && audio.state === 'suspended') audio.resume().catch(() => {});
}
for (const type of ['keydown', 'mousedown', 'touchstart']) {
  window.addEventListener(type, leaveOverlay, {capture: true, passive: false});
}
// The key's release, which the game would take for a key it never saw pressed.
window.addEventListener('keyup', (event) => {
  if (event.isTrusted && event.code === keyThatLifted) {
    keyThatLifted = null;
    event.stopImmediatePropagation();
  }
}, {capture: true});
// A player with a pad alone: any of its buttons takes the overlay away too. The game reads the pad
// itself, and asks the page whether a press is the page's (os/web/touch.cpp): while the overlay is
// up, and, once a pad's press took it away, until every button is let go, so that the press that
// lifts it does nothing else. The pads are looked at only once the browser has told of one (at its
// first button), so that the page sleeps meanwhile.
const padsNow = () => Array.from(navigator.getGamepads ? navigator.getGamepads() : []).filter((pad) => pad);
const buttonsPressed = () => padsNow().flatMap((pad) => pad.buttons.flatMap((button, i) => (button.pressed ? [`${pad.index}:${i}`] : [])));
let buttonsThatLifted = new Set();  // each as pad:button
function liftOverlayForPad(pressed) {
  if (page.start.hidden) return;
  page.start.hidden = true;
  buttonsThatLifted = new Set(pressed);
  page.canvas.focus();
}
// Whether a button that took the overlay away is still held; once all are let go, none is.
function liftingButtonsHeld() {
  if (buttonsThatLifted.size > 0 && !buttonsPressed().some((button) => buttonsThatLifted.has(button))) {
    buttonsThatLifted = new Set();
  }
  return buttonsThatLifted.size > 0;
}
function watchThePads() {
  const padWatch = setInterval(() => {
    if (page.start.hidden && !page.loading.hidden) return;
    const pressed = buttonsPressed();
    if (pressed.length > 0) liftOverlayForPad(pressed);
    if (page.start.hidden && page.loading.hidden && !liftingButtonsHeld()) clearInterval(padWatch);
  }, 50);  // often enough for a quick press of a thumb
}
if (padsNow().length > 0) watchThePads();
else window.addEventListener('gamepadconnected', watchThePads, {once: true});

// Why the game could not start, said in the page where the game would have been: the first reason
// found, unless one that says more is found after it. How much a reason says: 0 the loader's own
// words, 1 a file of the game not downloaded, 2 that with the status the host answered.
let failure = '';
let failureSays = -1;
function cannotStart(reason, says = 0) {
  if (says <= failureSays) return;
  failure = said.failed + reason;
  failureSays = says;
  page.start.hidden = true;
  page.buttons.hidden = true;
  page.touch.hidden = true;
  page.loading.hidden = false;
  page.progress.hidden = true;
  page.loadingText.textContent = failure;
  if (!page.ended.hidden) document.getElementById('ended-text').textContent = failure;
}

// The game's own files (the program, its WebAssembly, its packed files) that the host did not give,
// by name with the status it answered instead.
const nameOf = (address) => decodeURIComponent(new URL(address, location.href).pathname.split('/').pop());
const gameFile = /^volukira\.(js|wasm|data)$/;
function refused(entries) {
  const names = entries.filter((entry) => entry.responseStatus >= 400 && gameFile.test(nameOf(entry.name)))
    .map((entry) => `${nameOf(entry.name)} (HTTP ${entry.responseStatus})`);
  return [...new Set(names)];  // a file asked for twice (the WebAssembly, streamed then whole) said once
}
function sayNotDownloaded(names, withStatus = true) {
  cannotStart(`${said.notDownloaded(names.join(', '))} ${said.reload}`, withStatus ? 2 : 1);
}
if (typeof PerformanceObserver === 'function' && !verifying) {
  const downloads = new PerformanceObserver((list) => {
    if (gameStarted) {
      downloads.disconnect();
      return;
    }
    const names = refused(list.getEntries());
    if (names.length > 0) sayNotDownloaded(names);
  });
  downloads.observe({type: 'resource', buffered: true});
}
// Before the game has started: a file of the game that did not load at all (the program, whose
// script fails), or what its loader throws (the packed files, volukira.data).
window.addEventListener('error', (event) => {
  if (gameStarted || verifying) return;
  const element = event.target !== window && event.target;
  if (element && element.src) {
    const names = refused(performance.getEntriesByType('resource'));
    if (names.length > 0) sayNotDownloaded(names);
    else sayNotDownloaded([nameOf(element.src)], false);
  } else {
    cannotStart(event.message || String(event.error));
  }
}, {capture: true});

function ended() {
  page.start.hidden = true;
  page.touch.hidden = true;
  page.buttons.hidden = true;
  stopRecording.hidden = true;
  if (verifying) return;
  if (failure) {
    // The reason stays, with the way to try again.
    page.loading.hidden = true;
    document.getElementById('ended-text').textContent = failure;
  }
  const bytes = Module.recordedSession && Module.recordedSession();
  if (bytes) {
    const stamp = new Date().toISOString().replace(/[:.]/g, '-').slice(0, 19);
    page.recording.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    page.recording.download = 'volukira-' + stamp + '.vkr';
    page.recording.hidden = false;
  }
  page.ended.hidden = false;
}
// Again: the page as it was asked for, but a replay that could not be watched is left out of it.
document.getElementById('again').addEventListener('click', () => {
  if (failure && asked.session && asked.session.mode === 'replay') {
    const query = new URLSearchParams(location.search);
    query.delete('replay');
    location.search = query.toString();
  } else {
    location.reload();
  }
});

var Module = {
  canvas: page.canvas,
  volukiraAddress: asked,
  print(text) {
    console.log(text);
    if (verifying) page.verdict.textContent = text;
  },
  printErr(text) {
    console.warn(text);
  },
  setStatus: showStatus,
  onRuntimeInitialized: started,
  // How many times the field's size the canvas holds it at (os/web/graphics.cpp).
  volukiraCanvasFactor: () => page.canvasFactor,
  // Whether the game's options screen is open (os/web/touch.cpp): a tap on the field is then its own.
  volukiraOptionsOpen: false,
  // Whether a pad's press is the page's own (os/web/touch.cpp): the start overlay's.
  volukiraTakesPadPresses: () => !page.start.hidden || liftingButtonsHeld(),
  onExit: ended,
  // The game's files beyond the first frame's, asked for once it has started, not given by the host:
  // the game goes on without their pictures and sounds, and the page says so.
  onFilesNotDownloaded(names) {
    if (!verifying) sayNotDownloaded(names, names.some((name) => /\(HTTP \d+\)$/.test(name)));
  },
  // The recorded session is written once the game has ended.
  onWholeFile(path) {
    if (recording && path === volukiraRecordingFile) ended();
  },
  // Why the game could not go on, in the page where the game would have been.
  onProblem(lines) {
    if (verifying || !lines) return;  // a verified session's verdict is its line
    cannotStart(lines);
  },
  // The program itself could not be made ready: its WebAssembly not downloaded (the host's answer
  // follows, from the page's list of what it loaded), or refused.
  onAbort(what) {
    if (verifying) return;
    if (/fetch|load/.test(String(what)) && /wasm/.test(String(what))) sayNotDownloaded(['volukira.wasm'], false);
    else cannotStart(String(what));
  },
};
if (verifying) page.verdict.textContent = '';

// Full screen: the page's, the canvas growing with it, by the button, F11 or Alt+Enter (the keys
// the game has on the desktop, taken here before the game sees them: a page can only be made full
// screen by the page).
function switchFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  else document.documentElement.requestFullscreen().catch(() => {});
  page.canvas.focus();
}
page.fullscreen.addEventListener('click', switchFullScreen);
window.addEventListener('keydown', (event) => {
  const asked = event.key === 'F11' || (event.key === 'Enter' && event.altKey);
  if (!asked || !event.isTrusted) return;
  event.preventDefault();
  event.stopPropagation();
  if (!event.repeat) switchFullScreen();
}, {capture: true});
window.addEventListener('keyup', (event) => {
  if (event.key === 'F11' || (event.key === 'Enter' && event.altKey)) event.stopPropagation();
}, {capture: true});

// The buttons that stand for the game's own keys: the options screen (O, which closes it too), and
// on touch screens pause (P) and the sound (M). Each gives the keyboard back to the game.
const keys = {
  ArrowLeft: {key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37},
  ArrowRight: {key: 'ArrowRight', code: 'ArrowRight', keyCode: 39},
  Space: {key: ' ', code: 'Space', keyCode: 32},
  Enter: {key: 'Enter', code: 'Enter', keyCode: 13},
  Control: {key: 'Control', code: 'ControlLeft', keyCode: 17},
  KeyQ: {key: 'q', code: 'KeyQ', keyCode: 81},
  KeyO: {key: 'o', code: 'KeyO', keyCode: 79},
  KeyP: {key: 'p', code: 'KeyP', keyCode: 80},
  KeyM: {key: 'm', code: 'KeyM', keyCode: 77},
};
function sendKey(type, name) {
  const key = keys[name];
  const control = name === 'KeyQ';
  window.dispatchEvent(new KeyboardEvent(type, {key: key.key, code: key.code, keyCode: key.keyCode, which: key.keyCode,
    ctrlKey: control, bubbles: true}));
}
function pressKey(name) {
  sendKey('keydown', name);
  sendKey('keyup', name);
}
for (const [id, name] of [['options', 'KeyO'], ['pause', 'KeyP'], ['sound', 'KeyM']]) {
  document.getElementById(id).addEventListener('click', () => {
    pressKey(name);
    page.canvas.focus();
  });
}
if (verifying) document.getElementById('options').hidden = true;

// A recorded session is complete once the game ends: the game ends as when its window is closed
// (Ctrl+Q, which a page cannot be closed with), and the file is then offered.
stopRecording.addEventListener('click', () => {
  sendKey('keydown', 'Control');
  sendKey('keydown', 'KeyQ');
  sendKey('keyup', 'KeyQ');
  sendKey('keyup', 'Control');
});

// The on-screen controls: shown on touch devices, at the first touch or where the device says it
// has a touch screen, with the pause and sound buttons. Each pad holds its key while any finger is
// on it, so that moving and jumping go together; a tap elsewhere goes on from a screen (Return).
function showTouchControls() {
  if (verifying || failure) return;
  page.touch.hidden = false;
  for (const button of page.buttons.querySelectorAll('.touch-only')) button.hidden = false;
  whereTheOptionsAre.textContent = said.optionsByTouch;
}
if (navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches) showTouchControls();
window.addEventListener('touchstart', showTouchControls, {passive: true, once: true});

for (const pad of page.touch.querySelectorAll('.pad')) {
  const fingers = new Set();
  const name = pad.dataset.key;
  const update = (event) => {
    event.preventDefault();
    const before = fingers.size;
    for (const touch of event.changedTouches) {
      if (event.type === 'touchstart') fingers.add(touch.identifier);
      else fingers.delete(touch.identifier);
    }
    if (before === 0 && fingers.size > 0) sendKey('keydown', name);
    if (before > 0 && fingers.size === 0) sendKey('keyup', name);
    pad.classList.toggle('held', fingers.size > 0);
  };
  for (const type of ['touchstart', 'touchend', 'touchcancel']) pad.addEventListener(type, update, {passive: false});
}
// A tap on the field or on the black around it: not on the controls, the buttons or an overlay. On
// the options screen the tap is the screen's own (SDL hears it as a click), never Return as well.
const tapsOnTheField = new Set();
const onTheField = (event) => [page.canvas, document.body, document.documentElement].includes(event.target);
window.addEventListener('touchstart', (event) => {
  if (!onTheField(event)) return;
  event.preventDefault();
  if (Module.volukiraOptionsOpen) return;
  for (const touch of event.changedTouches) tapsOnTheField.add(touch.identifier);
  sendKey('keydown', 'Enter');
}, {passive: false});
for (const type of ['touchend', 'touchcancel']) {
  window.addEventListener(type, (event) => {
    let lifted = false;
    for (const touch of event.changedTouches) lifted = tapsOnTheField.delete(touch.identifier) || lifted;
    if (lifted && tapsOnTheField.size === 0) sendKey('keyup', 'Enter');
  });
}

// Offline after the first visit: the worker keeps the game's files (only where the browser allows
// workers: a page served over https or from this machine). It is set up once the game has started
// and the page is idle (the title shown and the pictures behind it decoded): the files it keeps
// are then fetched again beside nothing the title waits for.
function keepForOffline() {
  navigator.serviceWorker.register('service-worker.js').catch((error) => console.warn('no offline play: ' + error.message));
}
function keepForOfflineWhenIdle() {
  if (typeof requestIdleCallback === 'function') requestIdleCallback(keepForOffline, {timeout: 5000});
  else setTimeout(keepForOffline, 1000);
}
