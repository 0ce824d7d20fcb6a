// Cascade menu of the website: the editor writes the items below the marker.
function Veld_Menu_Items()
{
/* Main Menu Group and Items */
}

// The menu engine lies beside this file; older browser families get their own.
(function () {
    var self = document.currentScript ? document.currentScript.src : '';
    var folder = self ? self.substring(0, self.lastIndexOf('/') + 1) : 'media/img/';
    var engine = 'java_file_fire.js';
    if (!window.addEventListener)
        engine = window.opera ? 'java_file_opera.js' : 'java_file_ie.js';
    document.write('<script type="text/javascript" src="' + folder + engine + '"></scr' + 'ipt>');
})();
