"""Page load + serialise in process: the surface (surface_roundtrip) against
Python lxml (libxml2's HTML reader and writer) on the same pages, in paired,
interleaved rounds. Prints the time of one round trip for each and the ratio.

Run through bench/surface_vs_lxml.sh, which installs python3-lxml and builds
the Release program first."""
import os
import statistics
import subprocess
import sys
import tempfile
import time

import lxml.etree
import lxml.html

ROUNDS = 7


def images_page(count):
    html = "<HTML><HEAD><TITLE>Shop - Products</TITLE></HEAD>\r\n<BODY>\r\n"
    for i in range(1, count + 1):
        html += ('<IMG style="Z-INDEX: %d; LEFT: %dpx; POSITION: absolute; TOP: %dpx" name=mc%d '
                 'align=baseline alt="" border=0 hspace=0 '
                 'src="C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\picture%d.jpg">\r\n'
                 % (i, 10 + i * 7, 20 + i * 5, i, i))
        if i % 10 == 0:
            html += ('<DIV style="Z-INDEX: 3200; LEFT: 238px; POSITION: absolute; TOP: 108px">'
                     '<FONT color=#ff0000 face=Arial size=6>Caption \xa7 %d &amp; more text '
                     'for the visitor</FONT></DIV>\r\n' % i)
    html += "</BODY></HTML>\r\n"
    return html.encode("cp1252")


def lxml_round_trip(data):
    doc = lxml.html.document_fromstring(data)
    return len(lxml.etree.tostring(doc, method="html", encoding="windows-1252"))


def time_lxml(pages, iterations):
    total = 0.0
    for data in pages:
        lxml_round_trip(data)  # warm-up
        start = time.perf_counter()
        for _ in range(iterations):
            lxml_round_trip(data)
        total += (time.perf_counter() - start) / iterations * 1e6
    return total


def time_surface(program, paths, iterations):
    out = subprocess.run([program, str(iterations)] + paths, check=True,
                         capture_output=True, text=True).stdout
    return sum(float(line.split("\t")[1]) for line in out.splitlines() if line)


def main():
    program, source = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="veld-lxml-")
    groups = []
    data_pages = []
    for folder, _, files in os.walk(os.path.join(source, "data")):
        data_pages += [os.path.join(folder, f) for f in sorted(files)
                       if f.lower().endswith((".htm", ".html"))]
    groups.append(("install tree pages (%d)" % len(data_pages), data_pages, 200))
    for count, iterations in ((100, 200), (400, 50), (1600, 12)):
        path = os.path.join(work, "images%d.htm" % count)
        with open(path, "wb") as f:
            f.write(images_page(count))
        groups.append(("page with %d images" % count, [path], iterations))

    print("%-30s %10s %12s %12s %7s" % ("pages", "KB", "surface us", "lxml us", "ratio"))
    all_ratios = []
    for name, paths, iterations in groups:
        pages = []
        for p in paths:
            with open(p, "rb") as f:
                pages.append(f.read())
        ours, theirs = [], []
        for r in range(ROUNDS):  # paired, alternating which goes first
            if r % 2 == 0:
                ours.append(time_surface(program, paths, iterations))
                theirs.append(time_lxml(pages, iterations))
            else:
                theirs.append(time_lxml(pages, iterations))
                ours.append(time_surface(program, paths, iterations))
        ratios = [a / b for a, b in zip(ours, theirs)]
        ratio = statistics.median(ratios)
        all_ratios.append(ratio)
        print("%-30s %10.1f %12.1f %12.1f %7.2f" % (
            name, sum(len(p) for p in pages) / 1024.0, statistics.median(ours),
            statistics.median(theirs), ratio))
    print("largest ratio (surface / lxml): %.2f" % max(all_ratios))


if __name__ == "__main__":
    main()
