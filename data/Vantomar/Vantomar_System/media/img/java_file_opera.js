// Older browser families share the standards engine beside this file.
(function () {
    var self = document.currentScript ? document.currentScript.src : '';
    var folder = self ? self.substring(0, self.lastIndexOf('/') + 1) : 'media/img/';
    document.write('<script type="text/javascript" src="' + folder + 'java_file_fire.js"></scr' + 'ipt>');
})();
