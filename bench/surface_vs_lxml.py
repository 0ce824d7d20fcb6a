"""Page load + serialise in process: the surface (surface_roundtrip) against
Python lxml (libxml2's HTML reader and writer) on the same pages, in paired,
interleaved rounds. Prints the time of one round trip for each and the ratio
(median of the rounds), in wall-clock and in processor time.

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
    """Wall and processor microseconds of one round trip of every page."""
    wall = cpu = 0.0
    for data in pages:
        lxml_round_trip(data)  # warm-up
        start, cpu_start = time.perf_counter(), time.process_time()
        for _ in range(iterations):
            lxml_round_trip(data)
        wall += (time.perf_counter() - start) / iterations * 1e6
        cpu += (time.process_time() - cpu_start) / iterations * 1e6
    return wall, cpu


def time_surface(program, paths, iterations):
    out = subprocess.run([program, str(iterations)] + paths, check=True,
                         capture_output=True, text=True).stdout
    rows = [line.split("\t") for line in out.splitlines() if line]
    return sum(float(r[1]) for r in rows), sum(float(r[3]) for r in rows)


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

    # Wall-clock time, and processor time, which on a busy machine leaves out
    # the waits for a processor.
    print("%-30s %8s %11s %11s %7s %11s %11s %7s" % (
        "pages", "KB", "surface us", "lxml us", "ratio", "surface cpu", "lxml cpu", "ratio"))
    wall_ratios, cpu_ratios = [], []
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
        wall = statistics.median(a[0] / b[0] for a, b in zip(ours, theirs))
        cpu = statistics.median(a[1] / b[1] for a, b in zip(ours, theirs))
        wall_ratios.append(wall)
        cpu_ratios.append(cpu)
        print("%-30s %8.1f %11.1f %11.1f %7.2f %11.1f %11.1f %7.2f" % (
            name, sum(len(p) for p in pages) / 1024.0,
            statistics.median(a[0] for a in ours), statistics.median(b[0] for b in theirs), wall,
            statistics.median(a[1] for a in ours), statistics.median(b[1] for b in theirs), cpu))
    print("largest ratio (surface / lxml): %.2f wall-clock, %.2f processor time"
          % (max(wall_ratios), max(cpu_ratios)))

if __name__ == "__main__":
    main()
