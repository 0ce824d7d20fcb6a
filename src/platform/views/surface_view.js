// The surface view's script: runs in the view's own script world; the page's
// scripts stay off. The body shown is built from the model's tree node for
// node, so a path of child indexes from the body names the same node on both
// sides. The script never edits the page by itself: it reports what the user
// does and the model answers with a new render.
(function () {
'use strict';
var bridge = null;
var outbox = [];
var gen = -1;          // generation of the body shown
var shownSel = '';     // the selection the model last showed, as a key
var control = null;    // the element selected as a whole
var overlay = null;
var drag = null;
var pendingRender = null;
var pointerInside = false;
var textIntent = false; // the user last aimed at text (not at an element as a whole)
var emptyPress = false; // the last press was on the page itself, beside every element
var REPLACED = /^(IMG|INPUT|SELECT|TEXTAREA|BUTTON|OBJECT|EMBED|IFRAME|HR|APPLET|MARQUEE)$/;
var HANDLE = 6;

// What the user does goes out numbered; the model's answers say up to which
// number they took in. A selection from the model that has not seen the
// latest one would undo what the user did meanwhile, so it waits.
var seq = 0;
function act(name, args) { send(name, [++seq].concat(args)); }

function send(name, args) {
  if (bridge) bridge[name].apply(bridge, args);
  else outbox.push([name, args]);
}

new QWebChannel(qt.webChannelTransport, function (channel) {
  bridge = channel.objects.surface;
  var pending = outbox;
  outbox = [];
  pending.forEach(function (m) { bridge[m[0]].apply(bridge, m[1]); });
  bridge.ready();
});

// --- building the body from the model ------------------------------------
function setAttrs(e, attrs, keep) {
  var want = {};
  if (keep) for (var k in keep) { want[k] = true; if (e.getAttribute(k) !== keep[k]) e.setAttribute(k, keep[k]); }
  for (var i = 0; i < attrs.length; i++) {
    var name = attrs[i][0].toLowerCase();
    if (want[name]) continue;
    want[name] = true;
    if (e.getAttribute(name) !== attrs[i][1]) {
      try { e.setAttribute(name, attrs[i][1]); } catch (err) { /* a name the DOM refuses */ }
    }
  }
  for (var j = e.attributes.length - 1; j >= 0; j--) {
    var n = e.attributes[j].name;
    if (!want[n]) e.removeAttribute(n);
  }
}

function build(n) {
  if (typeof n === 'string') return document.createTextNode(n);
  if (n.x !== undefined) return document.createComment(n.x);
  var e;
  try { e = document.createElement(n.t); } catch (err) { e = document.createElement('span'); }
  setAttrs(e, n.a || []);
  var c = n.c || [];
  for (var i = 0; i < c.length; i++) e.appendChild(build(c[i]));
  return e;
}

function sameKind(d, n) {
  if (typeof n === 'string') return d.nodeType === 3;
  if (n.x !== undefined) return d.nodeType === 8;
  return d.nodeType === 1 && d.tagName.toUpperCase() === n.t.toUpperCase();
}

function patch(d, n) {
  if (typeof n === 'string') { if (d.data !== n) d.data = n; return; }
  if (n.x !== undefined) { if (d.data !== n.x) d.data = n.x; return; }
  setAttrs(d, n.a || []);
  patchChildren(d, n.c || []);
}

function patchChildren(parent, list) {
  var kids = parent.childNodes;
  for (var i = 0; i < list.length; i++) {
    var d = kids[i];
    if (d && sameKind(d, list[i])) patch(d, list[i]);
    else if (d) parent.replaceChild(build(list[i]), d);
    else parent.appendChild(build(list[i]));
  }
  while (kids.length > list.length) parent.removeChild(parent.lastChild);
}

function setHead(base, styles) {
  var head = document.head;
  var b = document.getElementById('veld-base');
  if (!b) { b = document.createElement('base'); b.id = 'veld-base'; head.insertBefore(b, head.firstChild); }
  var moved = b.getAttribute('href') !== base;
  if (moved) b.setAttribute('href', base);
  var box = head.querySelectorAll('.veld-page-style');
  var key = JSON.stringify(styles);
  if (head.getAttribute('data-veld-styles') === key) return moved;
  head.setAttribute('data-veld-styles', key);
  for (var i = 0; i < box.length; i++) head.removeChild(box[i]);
  styles.forEach(function (s) {
    var e;
    if (s.t === 'STYLE') { e = document.createElement('style'); e.textContent = s.text; }
    else { e = document.createElement('link'); e.rel = 'stylesheet'; e.href = s.href; }
    e.className = 'veld-page-style';
    head.appendChild(e);
  });
  return moved;
}

// --- paths -----------------------------------------------------------------
function pathOf(node) {
  var body = document.body, p = [];
  while (node && node !== body) {
    var parent = node.parentNode;
    if (!parent) return null;
    p.unshift(Array.prototype.indexOf.call(parent.childNodes, node));
    node = parent;
  }
  return node === body ? p : null;
}

function nodeAt(path) {
  var n = document.body;
  for (var i = 0; n && i < path.length; i++) n = n.childNodes[path[i]];
  return n || null;
}

function rangeKey(r) {
  var s = pathOf(r.startContainer), e = pathOf(r.endContainer);
  if (!s || !e) return null;
  return JSON.stringify([s, r.startOffset, e, r.endOffset]);
}

// --- selection ---------------------------------------------------------------
function isPositioned(e) {
  if (!e || e.nodeType !== 1) return false;
  var p = getComputedStyle(e).position;
  return p === 'absolute' || p === 'relative';
}

function positionedAround(n) {
  for (; n && n !== document.body; n = n.parentNode)
    if (isPositioned(n)) return n;
  return null;
}

// Link text and forms are not typed into here: a press on them takes the
// element around them.
function isLinkOrForm(n) {
  return n.nodeType === 1 && (n.tagName === 'FORM' || (n.tagName === 'A' && n.hasAttribute('href')));
}

function inLinkOrForm(n, top) {
  for (; n && n !== top.parentNode; n = n.parentNode)
    if (isLinkOrForm(n)) return true;
  return false;
}

// Text the user types into in place: text outside links and forms.
function hasOwnText(e) {
  for (var c = e.firstChild; c; c = c.nextSibling) {
    if (c.nodeType === 3 && /\S/.test(c.data)) return true;
    if (c.nodeType === 1 && !isLinkOrForm(c) && hasOwnText(c)) return true;
  }
  return false;
}

function nearBorder(e, x, y) {
  var r = shownBox(e);
  return x - r.left < 4 || r.right - x < 4 || y - r.top < 4 || r.bottom - y < 4;
}

// Whether (x, y) lies on a letter of e's text.
function onText(e, x, y) {
  var w = document.createTreeWalker(e, NodeFilter.SHOW_TEXT), n;
  var r = document.createRange();
  while ((n = w.nextNode())) {
    if (!/\S/.test(n.data)) continue;
    r.selectNodeContents(n);
    var rs = r.getClientRects();
    for (var i = 0; i < rs.length; i++)
      if (x >= rs[i].left && x < rs[i].right && y >= rs[i].top && y < rs[i].bottom) return true;
  }
  return false;
}

// What a press at (x, y) on target selects as a whole; null for text. A
// positioned element moves by its body, a text box (one with text of its own)
// by its frame and by its links and forms.
function controlFor(t, x, y) {
  if (!t || t.nodeType !== 1 || t === document.body || !document.body.contains(t)) return null;
  var pos = positionedAround(t);
  if (REPLACED.test(t.tagName)) {
    // A positioned wrapper moves with what it holds, unless it is a text box
    // that holds a picture in its text.
    if (pos && pos !== t && (!hasOwnText(pos) || inLinkOrForm(t, pos))) return pos;
    return t;
  }
  if (!pos) return null;
  if (!hasOwnText(pos) || inLinkOrForm(t, pos) || nearBorder(pos, x, y) || captionPair(pos)) return pos;
  return null;
}

function ensureOverlay() {
  if (overlay) return overlay;
  overlay = document.createElement('div');
  overlay.id = 'veld-overlay';
  overlay.setAttribute('contenteditable', 'false');
  overlay.style.cssText = 'position:absolute;left:0;top:0;width:0;height:0;z-index:2147483647;pointer-events:none;display:none';
  var frame = document.createElement('div');
  frame.style.cssText = 'position:absolute;border:1px dashed #000;box-sizing:border-box';
  overlay.appendChild(frame);
  ['nw', 'n', 'ne', 'e', 'se', 's', 'sw', 'w'].forEach(function (d) {
    var h = document.createElement('div');
    h.className = 'veld-handle';
    h.setAttribute('data-dir', d);
    h.style.cssText = 'position:absolute;width:' + HANDLE + 'px;height:' + HANDLE + 'px;background:#fff;border:1px solid #000;box-sizing:border-box;pointer-events:auto;cursor:' + d + '-resize';
    overlay.appendChild(h);
  });
  document.documentElement.appendChild(overlay);
  return overlay;
}

// What the frame stands around: the element picked as a whole, else the text
// box that holds the caret, for the user to take it by its frame.
function framed() {
  if (control) return document.body.contains(control) ? control : null;
  var s = document.getSelection();
  return s.rangeCount && document.body.contains(s.anchorNode) ? positionedAround(s.anchorNode) : null;
}

// The box an element shows: its own, and its content where that reaches out
// of it (a caption's paragraph below its short box).
function shownBox(e) {
  var r = e.getBoundingClientRect();
  var content = document.createRange();
  content.selectNodeContents(e);
  var c = content.getBoundingClientRect();
  if (!c.width && !c.height) return r;
  var left = Math.min(r.left, c.left), top = Math.min(r.top, c.top);
  var right = Math.max(r.right, c.right), bottom = Math.max(r.bottom, c.bottom);
  return { left: left, top: top, right: right, bottom: bottom, width: right - left, height: bottom - top };
}

function drawOverlay() {
  var e = framed();
  if (!e) {
    if (overlay) overlay.style.display = 'none';
    return;
  }
  var o = ensureOverlay();
  var r = shownBox(e);
  var x = r.left + window.scrollX, y = r.top + window.scrollY, w = r.width, h = r.height;
  o.style.display = 'block';
  var frame = o.firstChild;
  frame.style.left = x + 'px'; frame.style.top = y + 'px';
  frame.style.width = w + 'px'; frame.style.height = h + 'px';
  var hs = o.querySelectorAll('.veld-handle');
  for (var i = 0; i < hs.length; i++) {
    var d = hs[i].getAttribute('data-dir');
    var hx = d.indexOf('w') >= 0 ? x - HANDLE : d.indexOf('e') >= 0 ? x + w : x + w / 2 - HANDLE / 2;
    var hy = d.indexOf('n') >= 0 ? y - HANDLE : d.indexOf('s') >= 0 ? y + h : y + h / 2 - HANDLE / 2;
    hs[i].style.left = hx + 'px'; hs[i].style.top = hy + 'px';
    hs[i].style.display = e === control && isPositioned(control) ? 'block' : 'none';
  }
}

function showControl(e) {
  control = e;
  textIntent = false;
  var s = document.getSelection();
  if (s.rangeCount) s.removeAllRanges();
  drawOverlay();
}

function applySelection(sel) {
  if (sel && sel.control) {
    var e = nodeAt(sel.control);
    shownSel = JSON.stringify(['control', sel.control]);
    if (e && e.nodeType === 1) { showControl(e); return; }
  }
  control = null;
  drawOverlay();
  var s = document.getSelection();
  if (!sel || !sel.start) { shownSel = ''; return; }
  shownSel = JSON.stringify([sel.start[0], sel.start[1], sel.end[0], sel.end[1]]);
  // A selection that already covers the same points keeps its direction.
  if (s.rangeCount && rangeKey(s.getRangeAt(0)) === shownSel) return;
  var a = nodeAt(sel.start[0]), b = nodeAt(sel.end[0]);
  if (!a || !b) return;
  try {
    var r = document.createRange();
    r.setStart(a, sel.start[1]);
    r.setEnd(b, sel.end[1]);
    s.removeAllRanges();
    s.addRange(r);
  } catch (err) { /* points the page cannot hold */ }
}

// Tells the model of a selection the user made and the model has not heard
// of; true when there was one. The engine reports selection changes late, so
// this also runs before a selection from the model is shown.
function syncSelection() {
  if (drag) return false;
  // The engine puts a caret of its own beside an element picked as a whole.
  if (control && !textIntent) return false;
  var s = document.getSelection();
  if (!s.rangeCount) return false;
  var key = rangeKey(s.getRangeAt(0));
  if (!key || key === shownSel) return false;
  shownSel = key;
  control = null;
  drawOverlay();
  var k = JSON.parse(key);
  act('selectText', [gen, k[0], k[1], k[2], k[3]]);
  return true;
}

document.addEventListener('selectionchange', syncSelection);
document.addEventListener('selectionchange', function () { if (!drag) drawOverlay(); });

// --- pointer -----------------------------------------------------------------
function px(e, prop, fallback) {
  var v = parseInt(e.style[prop], 10);
  return isNaN(v) ? fallback : v;
}

// The names an element and what it holds bear, and the names their scripts
// drive ("document.pu1").
function namesOf(e) {
  var out = { own: {}, driven: {} };
  var all = [e].concat(Array.prototype.slice.call(e.getElementsByTagName('*')));
  all.forEach(function (n) {
    var name = n.getAttribute('name');
    if (name) out.own[name] = true;
    for (var i = 0; i < n.attributes.length; i++) {
      var a = n.attributes[i];
      if (!/^(on|href$)/i.test(a.name)) continue;
      var re = /document\.([A-Za-z_$][\w$]*)/g, m;
      while ((m = re.exec(a.value))) out.driven[m[1]] = true;
    }
  });
  return out;
}

function shareAny(a, b) {
  for (var k in a) if (b[k]) return true;
  return false;
}

// The positioned element written right after (or before) e, where wrappers
// that are not positioned may stand around either: the login area's caption
// and form each stand in a DIV of their own. Climbs and descends only.
function positionedBeside(e, forward) {
  var body = document.body, n = e;
  var sibling = function (x) { return forward ? x.nextElementSibling : x.previousElementSibling; };
  while (!sibling(n)) {
    n = n.parentNode;
    if (!n || n === body || isPositioned(n)) return null;
  }
  for (n = sibling(n); n && !isPositioned(n); n = forward ? n.firstElementChild : n.lastElementChild) {}
  return n || null;
}

function holdsForm(e) {
  return e.tagName === 'FORM' || e.getElementsByTagName('form').length > 0;
}

// A form box (the search box, the login area) and its caption: the text box
// written right after it in the page, at its left and just above it. One
// thing to the user: they move together. Null when e is neither.
function captionPair(e) {
  if (!e || e.nodeType !== 1 || !isPositioned(e) || !document.body.contains(e)) return null;
  var box = null, caption = null;
  if (holdsForm(e)) { box = e; caption = positionedBeside(e, true); }
  else { caption = e; box = positionedBeside(e, false); }
  if (!box || !caption || !holdsForm(box) || holdsForm(caption) || !hasOwnText(caption)) return null;
  if (px(box, 'left', NaN) !== px(caption, 'left', NaN)) return null;
  var above = px(box, 'top', NaN) - px(caption, 'top', NaN);
  if (!(above > 0 && above <= 40)) return null;
  return { box: box, caption: caption };
}

// Elements at the same place as e that its scripts drive or that drive it (a
// button's text over its picture): one thing to the user, they move together.
function partnersOf(e) {
  var list = [];
  var pair = captionPair(e);
  if (pair) {
    var other = pair.box === e ? pair.caption : pair.box;
    list.push({ el: other, left: px(other, 'left', other.offsetLeft), top: px(other, 'top', other.offsetTop) });
  }
  if (!e.style.left || !e.style.top) return list;
  var mine = null;
  var all = document.body.getElementsByTagName('*');
  for (var i = 0; i < all.length; i++) {
    var o = all[i];
    if (o.style.left !== e.style.left || o.style.top !== e.style.top) continue;
    if (o === e || o.contains(e) || e.contains(o) || !isPositioned(o)) continue;
    if (list.some(function (p) { return p.el === o; })) continue;
    mine = mine || namesOf(e);
    var theirs = namesOf(o);
    if (shareAny(mine.driven, theirs.own) || shareAny(theirs.driven, mine.own))
      list.push({ el: o, left: px(o, 'left', o.offsetLeft), top: px(o, 'top', o.offsetTop) });
  }
  return list;
}

document.addEventListener('mousedown', function (ev) {
  var t = ev.target;
  if (t && t.classList && t.classList.contains('veld-handle') && control) {
    ev.preventDefault();
    ev.stopPropagation();
    drag = { mode: t.getAttribute('data-dir'), el: control, x: ev.clientX, y: ev.clientY,
             left: px(control, 'left', control.offsetLeft), top: px(control, 'top', control.offsetTop),
             w: control.offsetWidth, h: control.offsetHeight, moved: false };
    return;
  }
  var c = controlFor(t, ev.clientX, ev.clientY);
  emptyPress = ev.button === 0 && (t === document.body || t === document.documentElement);
  if (!c) { textIntent = true; return; }
  ev.preventDefault();
  if (!pathOf(c)) return;
  // Link text in a text box, and its text where it runs up to the frame (a
  // new box's text fills it): a click puts the caret there, a drag moves the box.
  var soft = ev.button === 0 && isPositioned(c) && !REPLACED.test(t.tagName) && hasOwnText(c)
             && (!nearBorder(c, ev.clientX, ev.clientY) || onText(c, ev.clientX, ev.clientY));
  if (!soft) takeWhole(c);
  if (ev.button === 0 && isPositioned(c))
    drag = { mode: 'move', el: c, x: ev.clientX, y: ev.clientY,
             left: px(c, 'left', c.offsetLeft), top: px(c, 'top', c.offsetTop),
             w: c.offsetWidth, h: c.offsetHeight, moved: false, partners: partnersOf(c), soft: soft };
}, true);

function takeWhole(e) {
  var p = pathOf(e);
  if (!p) return;
  shownSel = JSON.stringify(['control', p]);
  showControl(e);
  act('selectControl', [gen, p]);
}

// The pointer shows where a press would take an element to move it.
function pointerHint(ev) {
  var c = controlFor(ev.target, ev.clientX, ev.clientY);
  var want = c && isPositioned(c) ? 'move' : '';
  var root = document.documentElement;
  if (root.style.cursor !== want) root.style.cursor = want;
}

document.addEventListener('mousemove', function (ev) {
  if (!drag) { pointerHint(ev); return; }
  if (!(ev.buttons & 1)) { endDrag(ev); return; }
  var dx = ev.clientX - drag.x, dy = ev.clientY - drag.y;
  if (!drag.moved && dx === 0 && dy === 0) return;
  if (drag.soft) {
    if (Math.abs(dx) + Math.abs(dy) < 3) return;
    drag.soft = false;
    takeWhole(drag.el);
  }
  drag.moved = true;
  ev.preventDefault();
  place(drag, dx, dy);
}, true);

function place(d, dx, dy) {
  var e = d.el, m = d.mode;
  var left = d.left, top = d.top, w = d.w, h = d.h;
  if (m === 'move') {
    // Never further past the page's left or top edge than it stood: an
    // element dragged out of sight could not be taken again.
    left = Math.max(left + dx, Math.min(0, left));
    top = Math.max(top + dy, Math.min(0, top));
    d.partners.forEach(function (p) {
      p.el.style.left = (p.left + left - d.left) + 'px';
      p.el.style.top = (p.top + top - d.top) + 'px';
    });
  } else {
    if (m.indexOf('e') >= 0) w = Math.max(1, d.w + dx);
    if (m.indexOf('s') >= 0) h = Math.max(1, d.h + dy);
    if (m.indexOf('w') >= 0) { w = Math.max(1, d.w - dx); left = d.left + d.w - w; }
    if (m.indexOf('n') >= 0) { h = Math.max(1, d.h - dy); top = d.top + d.h - h; }
    e.style.width = w + 'px';
    e.style.height = h + 'px';
  }
  e.style.left = left + 'px';
  e.style.top = top + 'px';
  d.result = [left, top, w, h];
  drawOverlay();
}

function endDrag(ev) {
  var d = drag;
  drag = null;
  if (!d) return;
  var p = pathOf(d.el);
  if (d.moved && p) {
    if (ev) place(d, ev.clientX - d.x, ev.clientY - d.y);
    pendingRender = null;
    if (d.mode === 'move') {
      var moves = [[p, d.result[0], d.result[1]]];
      d.partners.forEach(function (q) {
        var qp = pathOf(q.el);
        if (qp) moves.push([qp, q.left + d.result[0] - d.left, q.top + d.result[1] - d.top]);
      });
      act('moveElements', [gen, moves]);
    }
    else act('resizeElement', [gen, p, d.result[0], d.result[1], d.result[2], d.result[3]]);
    return;
  }
  if (d.soft && ev) {
    var r = document.caretRangeFromPoint(ev.clientX, ev.clientY);
    if (r) {
      var s = document.getSelection();
      s.removeAllRanges();
      s.addRange(r);
      control = null;
      textIntent = true;
    }
  }
  if (pendingRender) {
    var m = pendingRender;
    pendingRender = null;
    render(m);
  }
}

document.addEventListener('mouseup', function (ev) {
  if (drag) { ev.preventDefault(); endDrag(ev); return; }
  if (emptyPress) { emptyPress = false; caretIntoPageText(); }
}, true);

// A click on the page beside every element puts the caret into the page's own
// text. The engine puts it at the nearest place it can type, which may be
// inside an element (an e-mail link first in the page, whose picture stands
// elsewhere): what was typed there would show as the link's text. The caret
// goes right after the outermost such element instead.
function caretIntoPageText() {
  var s = document.getSelection();
  if (!s.rangeCount || !s.isCollapsed) return;
  var body = document.body, outer = null;
  for (var n = s.anchorNode; n && n !== body; n = n.parentNode)
    if (n.nodeType === 1 && (isPositioned(n) || isLinkOrForm(n) || REPLACED.test(n.tagName))) outer = n;
  if (!n || !outer) return;
  var r = document.createRange();
  r.setStartAfter(outer);
  r.collapse(true);
  s.removeAllRanges();
  s.addRange(r);
  control = null;
  textIntent = true;
}
document.addEventListener('dragstart', function (ev) { ev.preventDefault(); }, true);
document.addEventListener('drop', function (ev) { ev.preventDefault(); }, true);

document.addEventListener('contextmenu', function (ev) {
  ev.preventDefault();
  send('contextMenu', [ev.clientX, ev.clientY]);
}, true);

document.addEventListener('mouseover', function () {
  if (pointerInside) return;
  pointerInside = true;
  send('mouseOver', []);
}, true);
document.addEventListener('mouseout', function (ev) {
  if (ev.relatedTarget) return;
  pointerInside = false;
  send('mouseOut', []);
}, true);

// --- keyboard and editing -----------------------------------------------------
document.addEventListener('keydown', function (ev) {
  if (control && (ev.key === 'Delete' || ev.key === 'Backspace')) {
    ev.preventDefault();
    act('deleteControl', [gen, pathOf(control)]);
    return;
  }
  // The engine offers undo only for its own edits, and it makes none.
  var k = ev.key.toLowerCase();
  if (ev.ctrlKey && !ev.altKey && (k === 'z' || k === 'y')) {
    ev.preventDefault();
    syncSelection();
    act('command', [k === 'y' || ev.shiftKey ? 'redo' : 'undo']);
    return;
  }
  // Select All is the model's: inside a text box it takes that box's text only.
  if (ev.ctrlKey && !ev.altKey && !ev.shiftKey && k === 'a') {
    ev.preventDefault();
    syncSelection();
    act('command', ['selectall']);
    return;
  }
  if (!/^(Shift|Control|Alt|Meta)$/.test(ev.key)) textIntent = true;
}, true);

var COMMANDS = { formatBold: 'bold', formatItalic: 'italic', historyUndo: 'undo', historyRedo: 'redo',
                 insertFromPaste: 'paste', deleteByCut: 'cut' };

document.addEventListener('beforeinput', function (ev) {
  var t = ev.inputType;
  if (t === 'insertCompositionText') return; // cannot be stopped; the next render puts it right
  ev.preventDefault();
  syncSelection(); // a caret moved by the keys just before
  if (t === 'insertText' || t === 'insertReplacementText') {
    var text = ev.data;
    if (text == null && ev.dataTransfer) text = ev.dataTransfer.getData('text/plain');
    if (text) act('typeText', [text]);
  } else if (t === 'insertParagraph' || t === 'insertLineBreak') {
    act('newLine', []);
  } else if (t === 'deleteContentBackward' || t === 'deleteWordBackward' || t === 'deleteSoftLineBackward'
             || t === 'deleteHardLineBackward') {
    act('deleteText', [false]);
  } else if (t === 'deleteContentForward' || t === 'deleteWordForward' || t === 'deleteSoftLineForward'
             || t === 'deleteHardLineForward' || t === 'deleteContent') {
    act('deleteText', [true]);
  } else if (COMMANDS[t]) {
    act('command', [COMMANDS[t]]);
  }
}, true);

function clipboard(name) {
  return function (ev) { ev.preventDefault(); syncSelection(); act('command', [name]); };
}
document.addEventListener('copy', clipboard('copy'), true);
document.addEventListener('cut', clipboard('cut'), true);
document.addEventListener('paste', clipboard('paste'), true);

// --- sizes ---------------------------------------------------------------------
// Timers do not run while the page's scripts are off: the sizes go out after
// each render and once the last picture has come in.
var picturesWaiting = 0;

function countWaiting() {
  var imgs = document.body.getElementsByTagName('img'), waiting = 0;
  for (var j = 0; j < imgs.length; j++) if (!imgs[j].complete) waiting++;
  return waiting;
}

function reportSizes() {
  var list = [];
  var all = document.body.getElementsByTagName('*');
  for (var i = 0; i < all.length; i++) {
    var e = all[i];
    if (e.tagName === 'IMG' || isPositioned(e)) list.push([pathOf(e), e.offsetWidth, e.offsetHeight]);
  }
  picturesWaiting = countWaiting();
  send('renderedSizes', [gen, list, picturesWaiting]);
}

function pictureDone(ev) {
  if (!ev.target || ev.target.tagName !== 'IMG' || picturesWaiting <= 0) return;
  if (--picturesWaiting > 0) return;
  picturesWaiting = countWaiting();
  if (picturesWaiting === 0) { reportSizes(); drawOverlay(); }
}

document.addEventListener('load', pictureDone, true);
document.addEventListener('error', pictureDone, true);
window.addEventListener('resize', drawOverlay);

// --- what the view calls -----------------------------------------------------
// The surface's view properties: dotted borders on tables and cells, a mark
// around every positioned element. Classes of the view's own root, never the page's.
function showViewProperties(borders, details) {
  var root = document.documentElement;
  if (!document.getElementById('veld-view-properties')) {
    var style = document.createElement('style');
    style.id = 'veld-view-properties';
    style.textContent =
      'html.veld-borders table, html.veld-borders td, html.veld-borders th { outline: 1px dotted #808080; }\n' +
      'html.veld-details body [style*="absolute" i] { outline: 1px dashed #4060c0; }';
    document.head.appendChild(style);
  }
  root.classList.toggle('veld-borders', !!borders);
  root.classList.toggle('veld-details', !!details);
}

function render(m) {
  if (drag) { pendingRender = m; return; }
  var moved = syncSelection();
  var body = document.body;
  // Pictures already shown keep the address they were read from: a page of
  // another folder is built anew.
  if (setHead(m.base, m.styles)) while (body.firstChild) body.removeChild(body.firstChild);
  setAttrs(body, m.body.a, { contenteditable: 'true', spellcheck: 'false' });
  patchChildren(body, m.body.c);
  gen = m.gen;
  showViewProperties(m.borders, m.details);
  if (m.top) window.scrollTo(0, 0);
  if (!moved && m.ack >= seq) applySelection(m.sel);
  else drawOverlay();
  send('rendered', [gen]);
  reportSizes();
}

window.veldSurface = {
  render: render,
  select: function (sel, ack) { if (!drag && !syncSelection() && ack >= seq) applySelection(sel); },
  pathOf: pathOf,
  nodeAt: nodeAt
};
})();
