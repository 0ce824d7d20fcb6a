// Cascade menu engine: caricamy(n) builds the menu of menu_items.js where it is
// called. Pointer over an item opens its sub-menu, a click follows the link,
// and the keyboard reaches every item (Tab, arrows, Escape).
function caricamy(n)
{
    var data = new Veld_Menu_Items();
    var here = document.currentScript;
    if (!here) {
        document.write('<span class="vm-here"></span>');
        var marks = document.getElementsByTagName('span');
        here = marks[marks.length - 1];
    }
    var bar = document.createElement('div');
    bar.className = 'vm-bar';
    bar.setAttribute('role', 'menubar');
    for (var k = 0; data['item' + k] !== undefined; k++) {
        var cell = document.createElement('div');
        cell.className = 'vm-cell';
        var top = veldMenuLink(data['item' + k], data['url' + k], 'vm-item');
        if (data['menu_width_item' + k])
            top.style.width = data['menu_width_item' + k] + 'px';
        cell.appendChild(top);
        if (data['item' + k + '_0'] !== undefined) {
            var sub = document.createElement('div');
            sub.className = 'vm-sub';
            sub.setAttribute('role', 'menu');
            if (data['menu_width' + k])
                sub.style.width = data['menu_width' + k] + 'px';
            for (var i = 0; data['item' + k + '_' + i] !== undefined; i++)
                sub.appendChild(veldMenuLink(data['item' + k + '_' + i], data['url' + k + '_' + i], 'vm-sub-item'));
            cell.appendChild(sub);
            top.setAttribute('aria-haspopup', 'true');
            veldMenuWire(cell, top, sub);
        }
        bar.appendChild(cell);
    }
    here.parentNode.insertBefore(bar, here);
}

function veldMenuLink(caption, url, kind)
{
    var a = document.createElement('a');
    a.className = kind;
    a.setAttribute('role', 'menuitem');
    a.appendChild(document.createTextNode(caption));
    if (url)
        a.href = url;
    else
        a.tabIndex = 0;
    return a;
}

function veldMenuWire(cell, top, sub)
{
    var open = function () {
        if (cell.className.indexOf('vm-open') < 0)
            cell.className += ' vm-open';
        top.setAttribute('aria-expanded', 'true');
    };
    var close = function () {
        cell.className = cell.className.replace(/ ?vm-open/g, '');
        top.setAttribute('aria-expanded', 'false');
    };
    var items = function () { return sub.getElementsByTagName('a'); };
    cell.addEventListener('mouseenter', open);
    cell.addEventListener('mouseleave', close);
    cell.addEventListener('focusin', open);
    cell.addEventListener('focusout', function (e) {
        if (!e.relatedTarget || !cell.contains(e.relatedTarget))
            close();
    });
    top.addEventListener('click', function (e) {
        if (!top.href) {
            e.preventDefault();
            open();
        }
    });
    cell.addEventListener('keydown', function (e) {
        var list = items();
        var at = -1;
        for (var i = 0; i < list.length; i++)
            if (list[i] === document.activeElement)
                at = i;
        if (e.key === 'ArrowDown') {
            open();
            list[Math.min(at + 1, list.length - 1)].focus();
        } else if (e.key === 'ArrowUp') {
            if (at <= 0)
                top.focus();
            else
                list[at - 1].focus();
        } else if (e.key === 'Escape') {
            close();
            top.focus();
            return;
        } else {
            return;
        }
        e.preventDefault();
    });
}
