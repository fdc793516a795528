// The game's keys as the touch controls and the game pads send them: keydown events on the
// window, which the game takes exactly as typed keys. A held key repeats as the PC's
// keyboard did: the first repeat after 250 ms, then about 30 a second.
var TarvelKeys = (function() {
  var FIRST_REPEAT_MS = 250, REPEAT_MS = 33;

  var keys = {
    left: { key: 'ArrowLeft', code: 'ArrowLeft', repeats: true },
    right: { key: 'ArrowRight', code: 'ArrowRight', repeats: true },
    down: { key: 'ArrowDown', code: 'ArrowDown', repeats: true },
    turn: { key: 'ArrowUp', code: 'ArrowUp' },
    pause: { key: 'p', code: 'KeyP' },
    escape: { key: 'Escape', code: 'Escape' },
    newGame: { key: 'n', code: 'KeyN' },
    scores: { key: 'h', code: 'KeyH' },
    enter: { key: 'Enter', code: 'Enter' },
    backspace: { key: 'Backspace', code: 'Backspace' },
  };

  // How many controls hold each key (a finger and a pad may hold the same one), and its
  // repeat timer.
  var holds = {}, timers = {};

  function send(type, key, code, repeat) {
    window.dispatchEvent(new KeyboardEvent(type, { key: key, code: code, repeat: !!repeat, bubbles: true, cancelable: true }));
  }

  function press(name) {
    var k = keys[name];
    holds[name] = (holds[name] || 0) + 1;
    if (holds[name] > 1) return;
    send('keydown', k.key, k.code, false);
    if (!k.repeats) return;
    timers[name] = setTimeout(function again() {
      send('keydown', k.key, k.code, true);
      timers[name] = setTimeout(again, REPEAT_MS);
    }, FIRST_REPEAT_MS);
  }

  function release(name) {
    if (!holds[name]) return;
    if (--holds[name] > 0) return;
    clearTimeout(timers[name]);
    send('keyup', keys[name].key, keys[name].code, false);
  }

  // A character, as a key with no place on the keyboard (the name entry's letters).
  function type(character) {
    send('keydown', character, '', false);
    send('keyup', character, '', false);
  }

  return { press: press, release: release, type: type, tap: function(name) { press(name); release(name); } };
})();
