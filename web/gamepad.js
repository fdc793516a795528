// Game pads (the browser's standard mapping): what each pad holds becomes the game's keys,
// held and repeated as a finger on the touch controls holds them. The pads are read once
// an animation frame, and only while one is connected.
//
// The page cannot tell the menu from a game (both are the same kind of picture), so each
// button sends one key that means nothing where it is not meant: X's "n" and Y's "h" are
// the menu's new game and scores and nothing in a game; Start's "p" pauses a game and is
// nothing in the menu; A's up arrow turns the piece, and in the menu, as the keyboard's up
// arrow, opens the scores at the next key (its second byte is an "H").
(function() {
  if (!navigator.getGamepads) return;

  var STICK = 0.5;  // how far the stick leans before it counts as a direction
  var buttonKeys = [[0, 'turn'], [1, 'down'], [2, 'newGame'], [3, 'scores'], [8, 'escape'], [9, 'pause'],
                    [12, 'turn'], [13, 'down'], [14, 'left'], [15, 'right']];
  var held = {};  // pad index -> the set of key names it holds
  var polling = false;

  function pads() {
    try {
      return Array.from(navigator.getGamepads()).filter(function(pad) { return pad && pad.connected; });
    } catch (e) {
      return [];
    }
  }

  function pressed(button) {
    return !!button && (typeof button === 'object' ? button.pressed : button > 0.5);
  }

  function keysOf(pad) {
    var now = new Set();
    buttonKeys.forEach(function(entry) {
      if (pressed(pad.buttons[entry[0]])) now.add(entry[1]);
    });
    var x = pad.axes[0] || 0, y = pad.axes[1] || 0;
    if (x < -STICK) now.add('left');
    if (x > STICK) now.add('right');
    if (y > STICK) now.add('down');
    return now;
  }

  function update(index, now) {
    var before = held[index] || new Set();
    before.forEach(function(name) { if (!now.has(name)) TarvelKeys.release(name); });
    now.forEach(function(name) { if (!before.has(name)) TarvelKeys.press(name); });
    if (now.size) held[index] = now;
    else delete held[index];
  }

  function frame() {
    var connected = pads(), seen = {};
    connected.forEach(function(pad) {
      seen[pad.index] = true;
      update(pad.index, keysOf(pad));
    });
    Object.keys(held).forEach(function(index) { if (!seen[index]) update(index, new Set()); });
    polling = connected.length > 0;
    if (polling) requestAnimationFrame(frame);
  }

  function start() {
    if (polling) return;
    polling = true;
    requestAnimationFrame(frame);
  }

  // The browser reads the pads for a page that listens for them, many times a second, at a
  // cost of its own: the page listens only while it shows, and reads none at its start. A pad
  // becomes known when one of its buttons is pressed, which the browser tells as a connection.
  // A pad unplugged while it held a key lets go of it at the next frame.
  function listen() {
    var method = document.hidden ? 'removeEventListener' : 'addEventListener';
    window[method]('gamepadconnected', start);
    window[method]('gamepaddisconnected', start);
  }
  document.addEventListener('visibilitychange', listen);
  listen();
  window.TarvelGamepads = { connected: function() { return polling; } };
})();
