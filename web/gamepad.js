// Game pads (the browser's standard mapping): what each pad holds goes to the game as it
// changes, which turns it into keys and repeats the held directions. The pads are read once
// an animation frame, and only while one is connected.
//
// The browser reads the pads for a page that listens for them, many times a second, at a
// cost of its own, and tells of a pad only once a button is pressed while the page listens.
// So the pads are off until the player turns them on with the 🎮 button: the choice is the
// game's setting of the pads, which the game keeps and hands over at its start, and a page
// whose program starts with the pads on listens from then on.
(function() {
  var buttons = document.querySelectorAll('.pads');
  if (!navigator.getGamepads) return;

  var held = {};  // pad index -> what it last held, as handed over
  var polling = false;
  var frameAsked = 0;
  var on = false;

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

  function stateOf(pad) {
    var buttons = 0;
    for (var i = 0; i < Math.min(pad.buttons.length, 32); ++i)
      if (pressed(pad.buttons[i])) buttons |= 1 << i;
    return { buttons: buttons >>> 0, x: pad.axes[0] || 0, y: pad.axes[1] || 0 };
  }

  function update(index, now) {
    var before = held[index];
    if (before && before.buttons === now.buttons && before.x === now.x && before.y === now.y) return;
    if (!before && !now.buttons && !now.x && !now.y) return;
    TarvelKeys.hold(Number(index), now.buttons, now.x, now.y);
    if (now.buttons || now.x || now.y) held[index] = now;
    else delete held[index];
  }

  function frame() {
    frameAsked = 0;
    var connected = pads(), seen = {};
    connected.forEach(function(pad) {
      seen[pad.index] = true;
      update(pad.index, stateOf(pad));
    });
    Object.keys(held).forEach(function(index) { if (!seen[index]) update(index, { buttons: 0, x: 0, y: 0 }); });
    polling = connected.length > 0;
    if (polling) frameAsked = requestAnimationFrame(frame);
  }

  function start() {
    if (polling) return;
    polling = true;
    frameAsked = requestAnimationFrame(frame);
  }

  // Pads turned off let go of all they hold at once: no key goes on repeating.
  function stop() {
    cancelAnimationFrame(frameAsked);
    frameAsked = 0;
    polling = false;
    Object.keys(held).forEach(function(index) { TarvelKeys.hold(Number(index), 0, 0, 0); });
    held = {};
  }

  // The page listens only while the pads are on and the page shows, and reads none at its
  // start. A pad becomes known when one of its buttons is pressed, which the browser tells
  // as a connection. A pad unplugged while it held a key lets go of it at the next frame.
  function listen() {
    var method = on && !document.hidden ? 'addEventListener' : 'removeEventListener';
    window[method]('gamepadconnected', start);
    window[method]('gamepaddisconnected', start);
  }

  function show() {
    var label = on ? 'Manettes activées' : 'Manettes désactivées';
    buttons.forEach(function(button) {
      button.hidden = false;
      button.classList.toggle('on', on);
      button.setAttribute('aria-label', label);
      button.title = label;
    });
  }

  // The game turns the pads on or off: at its start as its setting has them, and when the
  // player turns them (with the button, or on the setup screen). The browser tells of a pad
  // once: one it already knew when the player turned the pads off is read again at once when
  // the player turns them back on. The buttons show once the game has told.
  function turn(wanted, byPlayer) {
    on = wanted;
    listen();
    if (!on) stop();
    else if (byPlayer) start();
    show();
  }

  // A press on the button is no click of the game's (it would reach the picture at its edge),
  // and leaves the focus where it was, so that a key meant for the game never presses it.
  buttons.forEach(function(button) {
    button.addEventListener('mousedown', function(event) {
      event.preventDefault();
      event.stopPropagation();
    });
    button.addEventListener('click', function() { Module._web_pads_button(); });
  });
  document.addEventListener('visibilitychange', listen);
  window.TarvelGamepads = { connected: function() { return polling; }, turn: turn };
})();
