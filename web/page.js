// The page side of the browser backend: the canvas that shows the surface at 4:3, the
// 80x25 text screen, the pointer and the line for the player's problems.
mergeInto(LibraryManager.library, {
  $TarvelPage: {
    machine: null,
    canvas: null,
    context: null,
    picture: null,         // the surface, 320x200, as last shown
    pictureContext: null,
    text: null,
    problems: null,
    colours: [],           // the 16 text colours, as CSS colours
    glyphs: [],            // the character each code page 437 byte shows
    pending: null,         // what the next animation frame shows
    frameAsked: false,
    mode: '',
    blink: 0,
    textLaidOut: false,    // the text screen's size is known once it shows text

    // The picture's rectangle: the largest 4:3 that fits, centred. The canvas holds the
    // surface scaled up by a whole number with nearest-pixel sampling, at least as tall
    // as the rectangle in device pixels; the browser then scales it to the rectangle
    // with linear filtering. Sharp, and no row comes out thicker than another.
    layout: function() {
      var P = TarvelPage;
      var width = P.machine.clientWidth, height = P.machine.clientHeight;
      var w = Math.floor(Math.min(width, height * 4 / 3)), h = Math.floor(w * 3 / 4);
      var place = function(element) {
        element.style.left = Math.floor((width - w) / 2) + 'px';
        element.style.top = Math.floor((height - h) / 2) + 'px';
      };
      place(P.canvas);
      P.canvas.style.width = w + 'px';
      P.canvas.style.height = h + 'px';
      var scale = Math.max(1, Math.ceil(h * (window.devicePixelRatio || 1) / 200));
      if (P.canvas.width !== 320 * scale || P.canvas.height !== 200 * scale) {
        P.canvas.width = 320 * scale;
        P.canvas.height = 200 * scale;
      }
      P.drawPicture();
      // The text screen fills the same rectangle, whatever the font's proportions.
      place(P.text);
      P.text.style.transform = '';
      var naturalWidth = P.text.offsetWidth, naturalHeight = P.text.offsetHeight;
      if (naturalWidth > 0 && naturalHeight > 0)
        P.text.style.transform = 'scale(' + w / naturalWidth + ',' + h / naturalHeight + ')';
    },

    drawPicture: function() {
      var P = TarvelPage;
      P.context.imageSmoothingEnabled = false;
      P.context.drawImage(P.picture, 0, 0, P.canvas.width, P.canvas.height);
    },

    setMode: function(mode) {
      var P = TarvelPage;
      if (P.mode === mode) return;
      P.mode = mode;
      P.canvas.style.visibility = mode === 'graphics' ? 'visible' : 'hidden';
      P.text.style.visibility = mode === 'text' ? 'visible' : 'hidden';
      document.body.dataset.mode = mode;
      // The text screen's cursor blinks, as the PC's did; nothing blinks while it is hidden.
      clearInterval(P.blink);
      if (mode === 'text') P.blink = setInterval(function() {
        var cursor = P.text.querySelector('.cursor');
        if (cursor) cursor.classList.toggle('blink');
      }, 240);
    },

    showText: function(cells, column, row) {
      var P = TarvelPage;
      var screen = document.createDocumentFragment();
      for (var y = 0; y < 25; ++y) {
        var run = null, runStyle = '';
        for (var x = 0; x < 80; ++x) {
          var i = (y * 80 + x) * 3;
          var cursor = x === column && y === row;
          var style = cells[i + 1] + ',' + cells[i + 2] + (cursor ? ',cursor' : '');
          if (run === null || style !== runStyle) {
            run = document.createElement('span');
            run.style.color = P.colours[cells[i + 1] & 15];
            run.style.backgroundColor = P.colours[cells[i + 2] & 7];
            if (cursor) run.className = 'cursor';
            screen.appendChild(run);
            runStyle = style;
          }
          run.textContent += P.glyphs[cells[i]];
        }
        if (y < 24) screen.appendChild(document.createTextNode('\n'));
      }
      P.text.replaceChildren(screen);
    },

    animationFrame: function() {
      var P = TarvelPage;
      var pending = P.pending;
      if (pending.kind === 'graphics') {
        var pixels = new Uint8ClampedArray(HEAPU8.buffer, pending.rgba, 320 * 200 * 4);
        P.pictureContext.putImageData(new ImageData(pixels, 320, 200), 0, 0);
        P.drawPicture();
        P.setMode('graphics');
      } else {
        P.showText(pending.cells, pending.column, pending.row);
        P.setMode('text');
        if (!P.textLaidOut) {
          P.textLaidOut = true;
          P.layout();
        }
      }
    },

    // Something new to show: at the next animation frame, and only then, so that a page
    // that shows nothing new costs nothing.
    show: function(what) {
      var P = TarvelPage;
      P.pending = what;
      if (P.frameAsked) return;
      P.frameAsked = true;
      requestAnimationFrame(function() {
        P.frameAsked = false;
        P.animationFrame();
      });
    },
  },

  web_page_open__deps: ['$TarvelPage'],
  web_page_open: function(textColours, glyphs) {
    var P = TarvelPage;
    P.machine = document.getElementById('machine');
    P.canvas = document.getElementById('screen');
    P.context = P.canvas.getContext('2d');
    P.text = document.getElementById('text');
    P.problems = document.getElementById('problems');
    P.picture = document.createElement('canvas');
    P.picture.width = 320;
    P.picture.height = 200;
    P.pictureContext = P.picture.getContext('2d');
    for (var i = 0; i < 16; ++i) {
      var c = textColours + i * 3;
      P.colours.push('rgb(' + HEAPU8[c] + ',' + HEAPU8[c + 1] + ',' + HEAPU8[c + 2] + ')');
    }
    for (var b = 0; b < 256; ++b) P.glyphs.push(String.fromCodePoint(HEAPU32[(glyphs >> 2) + b]));
    // The right button belongs to the game, not to the browser's menu.
    P.canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    window.addEventListener('resize', P.layout);
    if (document.fonts) document.fonts.ready.then(P.layout);
    P.setMode('text');
    P.layout();
  },

  web_page_show_frame__deps: ['$TarvelPage'],
  web_page_show_frame: function(rgba) {
    TarvelPage.show({ kind: 'graphics', rgba: rgba });
  },

  web_page_show_text__deps: ['$TarvelPage'],
  web_page_show_text: function(cells, column, row) {
    TarvelPage.show({ kind: 'text', cells: HEAPU8.slice(cells, cells + 80 * 25 * 3), column: column, row: row });
  },

  web_page_show_pointer__deps: ['$TarvelPage'],
  web_page_show_pointer: function(visible) {
    TarvelPage.canvas.style.cursor = visible ? 'default' : 'none';
  },

  web_page_picture_rect__deps: ['$TarvelPage'],
  web_page_picture_rect: function(left, top, width, height) {
    var rect = TarvelPage.canvas.getBoundingClientRect();
    HEAPF64[left >> 3] = rect.left;
    HEAPF64[top >> 3] = rect.top;
    HEAPF64[width >> 3] = rect.width;
    HEAPF64[height >> 3] = rect.height;
  },

  web_page_problem__deps: ['$TarvelPage'],
  web_page_problem: function(text) {
    var line = document.createElement('div');
    line.textContent = UTF8ToString(text);
    TarvelPage.problems.appendChild(line);
  },

  web_page_end: function(status) {
    document.body.dataset.ended = String(status);
  },

  web_page_game_port: function() {
    try {
      var pads = navigator.getGamepads ? navigator.getGamepads() : [];
      for (var i = 0; i < pads.length; ++i)
        if (pads[i] && pads[i].connected) return 1;
    } catch (e) {
    }
    return 0;
  },
});
