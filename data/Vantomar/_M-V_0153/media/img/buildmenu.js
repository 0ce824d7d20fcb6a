// Vertical menu of the website: draws the entries of menuitem.js into the
// element "menuHolder" of the page. The editor rewrites the four colours below.
var colorNormal = "#E6EEDC"; //14479078 // menu pad color
var colorHighlighted = "#C2D6AE"; //11458242 // menu highlighted item color
var colorTopLine = "#FFFFFF"; //16777215 // separator upper line color
var colorBottomLine = "#FFFFFF"; //16777215 // separator lower line color

// An entry is an array: type ("M" opens the array named in its fourth value,
// "L" opens the page in its fourth value, "S" draws a separator), caption,
// tool tip, target.
function buildMenu(arrayName) {
  var holder = document.getElementById("menuHolder");
  var entries = window[arrayName];
  if (!holder || !entries) return;
  while (holder.firstChild) holder.removeChild(holder.firstChild);
  holder.style.backgroundColor = colorNormal;
  holder.appendChild(menuList(entries, 0));
}

function menuList(entries, level) {
  var list = document.createElement("div");
  list.className = "vmenu-level" + level;
  for (var i = 0; i < entries.length; i++) {
    var entry = entries[i];
    if (!entry) continue;
    if (entry[0] == "S") {
      list.appendChild(menuSeparator());
      continue;
    }
    var row = menuRow(entry, level);
    list.appendChild(row);
    if (entry[0] == "M") {
      var children = window[entry[3]];
      var sub = menuList(children || [], level + 1);
      sub.style.display = "none";
      list.appendChild(sub);
      row.menuSub = sub;
    }
  }
  return list;
}

function menuRow(entry, level) {
  var link = document.createElement("a");
  link.className = "menu";
  link.appendChild(document.createTextNode(entry[1]));
  if (entry[2]) link.title = entry[2];
  link.style.display = "block";
  link.style.padding = "2px 4px 2px " + (4 + level * 12) + "px";
  link.style.backgroundColor = colorNormal;
  link.style.fontFamily = "Verdana, Helvetica, sans-serif";
  link.style.fontSize = "8pt";
  link.onmouseover = function () { this.style.backgroundColor = colorHighlighted; };
  link.onmouseout = function () { this.style.backgroundColor = colorNormal; };
  if (entry[0] == "M") {
    link.href = "#";
    link.style.backgroundImage = "url(media/img/subMenu.gif)";
    link.style.backgroundRepeat = "no-repeat";
    link.style.backgroundPosition = "right center";
    link.onclick = function () {
      var sub = this.menuSub;
      if (sub) sub.style.display = sub.style.display == "none" ? "block" : "none";
      return false;
    };
  } else {
    link.href = entry[3];
  }
  return link;
}

function menuSeparator() {
  var line = document.createElement("div");
  line.style.height = "0";
  line.style.borderTop = "1px solid " + colorTopLine;
  line.style.borderBottom = "1px solid " + colorBottomLine;
  line.style.fontSize = "0";
  return line;
}
