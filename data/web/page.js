// The page around the game: the download's progress, the start overlay that gives the game the
// keyboard and the sound, full screen, the on-screen controls of touch devices, the verdict of a
// verified session, the recording's download, and the worker that keeps the game for offline play.
'use strict';

const page = {
  canvas: document.getElementById('canvas'),
  loading: document.getElementById('loading'),
  progress: document.getElementById('progress'),
  start: document.getElementById('start'),
  ended: document.getElementById('ended'),
  recording: document.getElementById('recording'),
  touch: document.getElementById('touch'),
  fullscreen: document.getElementById('fullscreen'),
  verdict: document.getElementById('verify-result'),
  query: new URLSearchParams(location.search),
};
const verifying = page.query.has('verify');
const recording = page.query.has('record') && !verifying && !page.query.has('replay');

// The page's few words, in the browser's language where the game has it.
const words = {
  en: {start: 'Click, tap or press a key to play', ended: 'The game has ended.', again: 'Play again',
    download: 'Download the recording', stop: 'Stop and save the recording', failed: 'The game cannot start: '},
  ja: {start: 'クリック、タップ、またはキーを押してスタート', ended: 'ゲームは終了しました。', again: 'もう一度遊ぶ',
    download: 'リプレイをダウンロード', stop: '録画を終えて保存', failed: 'ゲームを開始できません: '},
};
const said = (navigator.language || 'en').toLowerCase().startsWith('ja') ? words.ja : words.en;
document.documentElement.lang = said === words.ja ? 'ja' : 'en';
document.getElementById('start-text').textContent = said.start;
document.getElementById('ended-text').textContent = said.ended;
document.getElementById('again').textContent = said.again;
page.recording.textContent = said.download;
const stopRecording = document.getElementById('stop-recording');
stopRecording.textContent = said.stop;

// The download of the game's files: emcc's messages carry "(done/total)".
function showStatus(text) {
  const counts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
  if (counts) {
    page.progress.max = Number(counts[2]);
    page.progress.value = Number(counts[1]);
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

function started() {
  page.loading.hidden = true;
  // The first key, click or touch also wakes the browser's audio (SDL listens for it): a verified
  // session is silent and needs none.
  if (!verifying) page.start.hidden = false;
  if (recording) stopRecording.hidden = false;
}

function leaveOverlay() {
  if (page.start.hidden) return;
  page.start.hidden = true;
  page.canvas.focus();
}
for (const type of ['keydown', 'mousedown', 'touchstart']) {
  window.addEventListener(type, leaveOverlay, {capture: true, passive: true});
}
// A player with a pad alone: any of its buttons takes the overlay away too. The pads are looked at
// only once the browser has told of one (at its first button), so that the page sleeps meanwhile.
const padsNow = () => Array.from(navigator.getGamepads ? navigator.getGamepads() : []).filter((pad) => pad);
function watchThePads() {
  const padWatch = setInterval(() => {
    if (page.start.hidden && !page.loading.hidden) return;
    if (padsNow().some((pad) => pad.buttons.some((button) => button.pressed))) leaveOverlay();
    if (page.start.hidden && page.loading.hidden) clearInterval(padWatch);
  }, 200);
}
if (padsNow().length > 0) watchThePads();
else window.addEventListener('gamepadconnected', watchThePads, {once: true});

function ended() {
  page.start.hidden = true;
  page.touch.hidden = true;
  stopRecording.hidden = true;
  if (verifying) return;
  const bytes = Module.recordedSession && Module.recordedSession();
  if (bytes) {
    const stamp = new Date().toISOString().replace(/[:.]/g, '-').slice(0, 19);
    page.recording.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    page.recording.download = 'volukira-' + stamp + '.vkr';
    page.recording.hidden = false;
  }
  page.ended.hidden = false;
}
document.getElementById('again').addEventListener('click', () => location.reload());

var Module = {
  canvas: page.canvas,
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
  onExit: ended,
  // The recorded session is written once the game has ended.
  onWholeFile(path) {
    if (recording && path === volukiraRecordingFile) ended();
  },
  // Why the game could not go on, in the page where the game would have been.
  onProblem(lines) {
    if (verifying || !lines) return;  // a verified session's verdict is its line
    page.start.hidden = true;
    page.loading.hidden = false;
    page.progress.hidden = true;
    document.getElementById('loading-text').textContent = said.failed + lines;
  },
  onAbort(what) {
    page.loading.hidden = false;
    document.getElementById('loading-text').textContent = said.failed + what;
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

// The on-screen controls: shown on touch devices, at the first touch or where the device says it
// has a touch screen. Each pad holds its key while any finger is on it, so that moving and jumping
// go together; a tap elsewhere goes on from a screen (Return).
const keys = {
  ArrowLeft: {key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37},
  ArrowRight: {key: 'ArrowRight', code: 'ArrowRight', keyCode: 39},
  Space: {key: ' ', code: 'Space', keyCode: 32},
  Enter: {key: 'Enter', code: 'Enter', keyCode: 13},
  Control: {key: 'Control', code: 'ControlLeft', keyCode: 17},
  KeyQ: {key: 'q', code: 'KeyQ', keyCode: 81},
};
function sendKey(type, name) {
  const key = keys[name];
  const control = name === 'KeyQ';
  window.dispatchEvent(new KeyboardEvent(type, {key: key.key, code: key.code, keyCode: key.keyCode, which: key.keyCode,
    ctrlKey: control, bubbles: true}));
}
// A recorded session is complete once the game ends: the game ends as when its window is closed
// (Ctrl+Q, which a page cannot be closed with), and the file is then offered.
stopRecording.addEventListener('click', () => {
  sendKey('keydown', 'Control');
  sendKey('keydown', 'KeyQ');
  sendKey('keyup', 'KeyQ');
  sendKey('keyup', 'Control');
});

function showTouchControls() {
  if (!verifying) page.touch.hidden = false;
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
// A tap on the field or on the black around it: not on the controls, the buttons or an overlay.
const tapsOnTheField = new Set();
const onTheField = (event) => [page.canvas, document.body, document.documentElement].includes(event.target);
window.addEventListener('touchstart', (event) => {
  if (!onTheField(event)) return;
  event.preventDefault();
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
// workers: a page served over https or from this machine).
if ('serviceWorker' in navigator && !verifying) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('service-worker.js').catch((error) => console.warn('no offline play: ' + error.message));
  });
}
