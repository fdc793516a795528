// The page's own input, handed to the game as it comes: the keys that the touch keyboard types,
// as keydown events on the window that the game takes as typed keys, the ⚙ buttons' F10, and
// what the game pads and the touch controls hold, which the game turns into keys and repeats.
// Whatever one of them types wakes the game.
var TarvelKeys = (function() {
  var TOUCH = -1;  // the touch controls' number among the pads
  var timer = 0;

  function send(type, key, code) {
    window.dispatchEvent(new KeyboardEvent(type, { key: key, code: code, bubbles: true, cancelable: true }));
  }

  // The game takes what is held once it runs, and no more once it has ended.
  function running() {
    return typeof Module !== 'undefined' && Module.calledRun && document.body.dataset.ended === undefined;
  }

  function typed(count) {
    if (count > 0) window.dispatchEvent(new Event('tarvelinput'));
    clearTimeout(timer);
    var ms = Module._web_pad_next_repeat_ms();
    if (ms >= 0) timer = setTimeout(function() { if (running()) typed(Module._web_pad_repeats()); }, ms);
  }

  // A pad (its number, or TOUCH) holds these buttons (a bit for each of the standard layout's)
  // and leans its left stick so (-1 to 1); a pad gone holds nothing.
  function hold(pad, buttons, x, y) {
    if (running()) typed(Module._web_pad_holds(pad, buttons, x, y));
  }

  // A key pressed and let go, by its value and its place.
  function tap(key, code) {
    send('keydown', key, code);
    send('keyup', key, code);
  }

  // A press on a ⚙ button is F10, which opens the setup screen, exactly as the key is. It is
  // no click of the game's (it would reach the picture at its edge), and leaves the focus where
  // it was.
  document.querySelectorAll('.setup').forEach(function(button) {
    button.addEventListener('pointerdown', function(event) {
      event.preventDefault();
      tap('F10', 'F10');
    });
    button.addEventListener('mousedown', function(event) {
      event.preventDefault();
      event.stopPropagation();
    });
    button.addEventListener('contextmenu', function(event) { event.preventDefault(); });
  });

  return {
    TOUCH: TOUCH,
    hold: hold,
    tap: tap,
    // A character, as a key with no place on the keyboard (the name entry's letters).
    type: function(character) { send('keydown', character, ''); send('keyup', character, ''); },
  };
})();
