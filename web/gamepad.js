// Game pads (the browser's standard mapping): what each pad holds goes to the game as it
// changes, which turns it into keys and repeats the held directions. The pads are read once
// an animation frame, and only while one is connected.
(function() {
  if (!navigator.getGamepads) return;

  var held = {};  // pad index -> what it last held, as handed over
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
    var connected = pads(), seen = {};
    connected.forEach(function(pad) {
      seen[pad.index] = true;
      update(pad.index, stateOf(pad));
    });
    Object.keys(held).forEach(function(index) { if (!seen[index]) update(index, { buttons: 0, x: 0, y: 0 }); });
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
