// The page side of the browser backend: the canvas that shows the surface or the 80x25 text
// screen at 4:3, the pointer and the line for the player's problems. The text screen is drawn
// as the VGA drew it: cells of 9x16 pixels in the PC font; its characters are also kept as
// text in the page (hidden), for whoever reads the page rather than looks at it.
mergeInto(LibraryManager.library, {
  $TarvelPage: {
    machine: null,
    canvas: null,
    context: null,
    picture: null,         // the surface, 320x200, as last shown
    pictureContext: null,
    textPicture: null,     // the text screen, 720x400, as last shown
    textContext: null,
    textImage: null,
    text: null,
    problems: null,
    colours: [],           // the 16 text colours, as [red, green, blue]
    font: null,            // 256 glyphs of 16 rows, bit 7 the leftmost pixel
    glyphs: [],            // the character each code page 437 byte shows
    cells: null,           // the text screen's cells as last shown, and its cursor
    cursorColumn: -1,
    cursorRow: -1,
    cursorLit: true,
    pictureHeight: 0,      // the picture's rectangle's height, in CSS pixels
    pending: null,         // what the next animation frame shows
    frameAsked: false,
    mode: '',
    blink: 0,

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
      P.pictureHeight = h;
      P.drawPicture();
    },

    // The shown mode's source, scaled up by a whole number to the canvas.
    drawPicture: function() {
      var P = TarvelPage;
      var source = P.mode === 'text' ? P.textPicture : P.picture;
      var scale = Math.max(1, Math.ceil(P.pictureHeight * (window.devicePixelRatio || 1) / source.height));
      if (P.canvas.width !== source.width * scale || P.canvas.height !== source.height * scale) {
        P.canvas.width = source.width * scale;
        P.canvas.height = source.height * scale;
      }
      P.context.imageSmoothingEnabled = false;
      P.context.drawImage(source, 0, 0, P.canvas.width, P.canvas.height);
    },

    // One cell into the text picture: the glyph's 8 columns, then a ninth that is the
    // background, or for the line-drawing characters a copy of the eighth; the cursor is the
    // cell's two bottom rows in its foreground.
    drawCell: function(x, y) {
      var P = TarvelPage;
      var i = (y * 80 + x) * 3, character = P.cells[i];
      var fore = P.colours[P.cells[i + 1] & 15], back = P.colours[P.cells[i + 2] & 7];
      var cursor = P.cursorLit && x === P.cursorColumn && y === P.cursorRow;
      var data = P.textImage.data, glyph = character * 16;
      for (var row = 0; row < 16; ++row) {
        var bits = P.font[glyph + row];
        var line = cursor && row >= 14 ? 0x1FF : bits << 1 | ((character & 0xE0) === 0xC0 ? bits & 1 : 0);
        var at = ((y * 16 + row) * 720 + x * 9) * 4;
        for (var column = 0; column < 9; ++column, at += 4) {
          var colour = line & (0x100 >> column) ? fore : back;
          data[at] = colour[0];
          data[at + 1] = colour[1];
          data[at + 2] = colour[2];
          data[at + 3] = 255;
        }
      }
    },

    setMode: function(mode) {
      var P = TarvelPage;
      if (P.mode === mode) return;
      P.mode = mode;
      P.canvas.style.visibility = 'visible';
      document.body.dataset.mode = mode;
      // The text screen's cursor blinks, as the PC's did; nothing blinks while it is hidden.
      clearInterval(P.blink);
      if (mode === 'text') P.blink = setInterval(function() {
        P.cursorLit = !P.cursorLit;
        var x = P.cursorColumn, y = P.cursorRow;
        if (!P.cells || x >= 80 || y >= 25) return;
        // Only the cursor's cell is drawn again.
        P.drawCell(x, y);
        P.textContext.putImageData(P.textImage, 0, 0, x * 9, y * 16, 9, 16);
        var scale = P.canvas.width / 720;
        P.context.imageSmoothingEnabled = false;
        P.context.drawImage(P.textPicture, x * 9, y * 16, 9, 16, x * 9 * scale, y * 16 * scale, 9 * scale, 16 * scale);
      }, 16000 / 70);
    },

    showText: function(cells, column, row) {
      var P = TarvelPage;
      P.cells = cells;
      P.cursorColumn = column;
      P.cursorRow = row;
      var lines = [];
      for (var y = 0; y < 25; ++y) {
        var line = '';
        for (var x = 0; x < 80; ++x) {
          P.drawCell(x, y);
          line += P.glyphs[cells[(y * 80 + x) * 3]];
        }
        lines.push(line);
      }
      P.textContext.putImageData(P.textImage, 0, 0);
      P.text.textContent = lines.join('\n');
    },

    animationFrame: function() {
      var P = TarvelPage;
      var pending = P.pending;
      if (pending.kind === 'graphics') {
        var pixels = new Uint8ClampedArray(HEAPU8.buffer, pending.rgba, 320 * 200 * 4);
        P.pictureContext.putImageData(new ImageData(pixels, 320, 200), 0, 0);
        P.setMode('graphics');
        P.drawPicture();
      } else {
        P.showText(pending.cells, pending.column, pending.row);
        P.setMode('text');
        P.drawPicture();
      }
    },

    wake: null,
    wakeGame: function() {
      if (TarvelPage.wake) setTimeout(function() { if (TarvelPage.wake) TarvelPage.wake(); }, 0);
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
  web_page_open: function(textColours, font, glyphs) {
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
    P.textPicture = document.createElement('canvas');
    P.textPicture.width = 720;
    P.textPicture.height = 400;
    P.textContext = P.textPicture.getContext('2d');
    P.textImage = P.textContext.createImageData(720, 400);
    for (var i = 0; i < 16; ++i) {
      var c = textColours + i * 3;
      P.colours.push([HEAPU8[c], HEAPU8[c + 1], HEAPU8[c + 2]]);
    }
    P.font = HEAPU8.slice(font, font + 256 * 16);
    // Input, and a tab shown again, end the game's sleep once the event has been taken; the
    // page's own input (pads, touch controls) tells the game with a tarvelinput event.
    ['keydown', 'mousedown', 'mouseup', 'mousemove', 'touchstart', 'touchend', 'tarvelinput'].forEach(function(type) {
      window.addEventListener(type, P.wakeGame, true);
    });
    document.addEventListener('visibilitychange', P.wakeGame);
    for (var b = 0; b < 256; ++b) P.glyphs.push(String.fromCodePoint(HEAPU32[(glyphs >> 2) + b]));
    // The right button belongs to the game, not to the browser's menu.
    P.canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    window.addEventListener('resize', P.layout);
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

  // The game sleeps until ms milliseconds have passed or the player does something, whichever
  // comes first; in a hidden tab, until the tab shows again or the player does something.
  web_page_wait__deps: ['$TarvelPage', '$Asyncify'],
  web_page_wait: function(ms) {
    return Asyncify.handleAsync(function() {
      return new Promise(function(resolve) {
        var P = TarvelPage;
        var timer = document.hidden ? 0 : setTimeout(function() { if (P.wake) P.wake(); }, ms);
        P.wake = function() {
          clearTimeout(timer);
          P.wake = null;
          resolve();
        };
      });
    });
  },

  web_page_end: function(status) {
    document.body.dataset.ended = String(status);
  },

  // A pad the page already knows; the pads are not read for it, which would set the browser
  // reading them for as long as the page is open.
  web_page_game_port: function() {
    return window.TarvelGamepads && TarvelGamepads.connected() ? 1 : 0;
  },
});
