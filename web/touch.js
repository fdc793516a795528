// The controls of a touch screen: buttons for the game's keys beside or below the picture,
// and a hidden text field that brings up the system's keyboard for the name entry. A page
// without a touch screen never shows them.
(function() {
  var root = document.documentElement;
  var controls = document.getElementById('controls');
  var field = document.getElementById('typing');

  function show() {
    if (root.classList.contains('touch')) return;
    root.classList.add('touch');
    // The picture's room has changed: the page lays it out again on a resize.
    window.dispatchEvent(new Event('resize'));
  }
  if (window.matchMedia && matchMedia('(any-pointer: coarse)').matches) show();
  window.addEventListener('touchstart', show, { passive: true, once: true });

  // The touch controls are a pad of their own: each button is the standard layout's button of
  // the same use, and the game turns what they hold into keys as it does a pad's.
  var PAD_BUTTONS = { turn: 12, down: 13, left: 14, right: 15, escape: 8, pause: 9 };
  var holding = 0;
  function touchHolds(name, held) {
    var bit = 1 << PAD_BUTTONS[name];
    var now = held ? holding | bit : holding & ~bit;
    if (now === holding) return;
    holding = now;
    TarvelKeys.hold(TarvelKeys.TOUCH, holding, 0, 0);
  }

  // A finger on a button holds its key until it leaves the screen. The browser makes no
  // mouse events of it: a tap beside the picture would otherwise reach the menu as a click
  // at the picture's edge.
  controls.querySelectorAll('[data-key]').forEach(function(button) {
    var fingers = new Set();
    button.addEventListener('pointerdown', function(event) {
      event.preventDefault();
      if (fingers.has(event.pointerId)) return;
      fingers.add(event.pointerId);
      button.setPointerCapture(event.pointerId);
      button.classList.add('held');
      touchHolds(button.dataset.key, true);
    });
    var lift = function(event) {
      if (!fingers.delete(event.pointerId)) return;
      if (fingers.size === 0) button.classList.remove('held');
      touchHolds(button.dataset.key, fingers.size > 0);
    };
    button.addEventListener('pointerup', lift);
    button.addEventListener('pointercancel', lift);
    button.addEventListener('contextmenu', function(event) { event.preventDefault(); });
  });

  // The keyboard button opens the system's keyboard on the hidden field, and closes it.
  document.getElementById('keyboard').addEventListener('pointerdown', function(event) {
    event.preventDefault();
    if (document.activeElement === field) field.blur();
    else field.focus();
  });

  // Mobile keyboards send their keys as keydowns with keyCode 229, which the game leaves
  // for the text that follows: that text comes here and goes on as keys. A key that the
  // game took as a keydown of its own was prevented and inserts nothing. The field keeps
  // one space, so that Backspace has something to delete.
  var RESTING = ' ';
  function rest() {
    field.value = RESTING;
    field.setSelectionRange(1, 1);
  }
  field.addEventListener('focus', rest);
  field.addEventListener('input', function(event) {
    // A word the keyboard is still composing goes on when it is done.
    if (event.isComposing) return;
    if (event.inputType === 'deleteContentBackward') {
      TarvelKeys.tap('Backspace', 'Backspace');
    } else {
      var typed = event.data !== null && event.data !== undefined ? event.data : field.value.slice(RESTING.length);
      for (var character of typed) TarvelKeys.type(character);
    }
    rest();
  });
  field.addEventListener('compositionend', function(event) {
    for (var character of event.data || '') TarvelKeys.type(character);
    rest();
  });
  // Enter that came as text rather than as a key the game took submits the form.
  document.getElementById('typing-form').addEventListener('submit', function(event) {
    event.preventDefault();
    TarvelKeys.tap('Enter', 'Enter');
  });
})();
