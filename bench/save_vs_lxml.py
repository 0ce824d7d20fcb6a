"""The save of an open page (page_save_roundtrip: the main window shown, the
twin and the published copy written, the progress display running) against
Python lxml's parse + serialise of the same page, in paired, interleaved
rounds, once with the page unchanged between saves (the save finds its files
as they are) and once edited before each save (both files written). Prints the time of one save and of one lxml round trip and the ratio
(median of the rounds), in wall-clock and in processor time, and how the
save's processor time grows with four times the elements (100 to 6400).

Run through bench/save_vs_lxml.sh, which installs what it needs and builds the
Release program first."""
import os
import statistics
import subprocess
import sys
import tempfile

from surface_vs_lxml import time_lxml

ROUNDS = 7


def elements_page(count):
    """A page of count positioned elements: every fourth a picture up to the
    100 a published page may hold, the others text boxes."""
    html = "<HTML><HEAD><TITLE>Shop - Products</TITLE></HEAD>\r\n<BODY>\r\n"
    for i in range(1, count + 1):
        if i % 4 == 0 and i <= 400:
            html += ('<IMG style="Z-INDEX: %d; LEFT: %dpx; WIDTH: 120px; POSITION: absolute; TOP: %dpx; '
                     'HEIGHT: 90px" name=mc%d alt="" border=0 '
                     'src="C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\picture%d.jpg">\r\n'
                     % (i, 10 + i * 7, 20 + i * 5, i, i))
        else:
            html += ('<DIV style="Z-INDEX: %d; LEFT: %dpx; POSITION: absolute; TOP: %dpx">'
                     '<FONT color=#ff0000 face=Arial size=3>Caption \xa7 %d &amp; more text '
                     'for the visitor</FONT></DIV>\r\n' % (i, 10 + i * 3, 20 + i * 4, i))
    html += "</BODY></HTML>\r\n"
    return html.encode("cp1252")


def time_saves(program, paths, iterations, env, edited):
    out = subprocess.run([program] + (["--edited"] if edited else []) + [str(iterations)] + paths, check=True,
                         capture_output=True, text=True, env=env).stdout
    rows = [line.split("\t") for line in out.splitlines() if line]
    return (sum(float(r[1]) for r in rows), sum(float(r[3]) for r in rows),
            sum(float(r[2]) for r in rows), sum(float(r[4]) for r in rows))


def main():
    program, label = sys.argv[1], sys.argv[2]
    env = dict(os.environ)
    work = tempfile.mkdtemp(prefix="veld-save-")
    print("%s" % label)
    print("%-26s %8s %9s %9s %7s %9s %9s %7s %11s %7s" % (
        "page", "KB", "save us", "lxml us", "ratio", "save cpu", "lxml cpu", "ratio", "bar paints", "paints"))
    worst_wall = worst_cpu = 0.0
    per_element = {}
    sizes = ((100, 200), (400, 60), (1600, 15), (6400, 4))
    for (count, iterations), edited in ((c, e) for c in sizes for e in (False, True)):
        path = os.path.join(work, "elements%d.htm" % count)
        with open(path, "wb") as f:
            f.write(elements_page(count))
        with open(path, "rb") as f:
            pages = [f.read()]
        ours, theirs = [], []
        for r in range(ROUNDS):  # paired, alternating which goes first
            if r % 2 == 0:
                ours.append(time_saves(program, [path], iterations, env, edited))
                theirs.append(time_lxml(pages, iterations))
            else:
                theirs.append(time_lxml(pages, iterations))
                ours.append(time_saves(program, [path], iterations, env, edited))
        wall = statistics.median(a[0] / b[0] for a, b in zip(ours, theirs))
        cpu = statistics.median(a[1] / b[1] for a, b in zip(ours, theirs))
        worst_wall, worst_cpu = max(worst_wall, wall), max(worst_cpu, cpu)
        per_element[(count, edited)] = statistics.median(a[1] for a in ours)
        print("%-26s %8.1f %9.1f %9.1f %7.2f %9.1f %9.1f %7.2f %11.2f %7.2f" % (
            "%d elements, %s" % (count, "edited" if edited else "unchanged"), len(pages[0]) / 1024.0,
            statistics.median(a[0] for a in ours), statistics.median(b[0] for b in theirs), wall,
            statistics.median(a[1] for a in ours), statistics.median(b[1] for b in theirs), cpu,
            statistics.median(a[2] for a in ours), statistics.median(a[3] for a in ours)))
    print("largest ratio (save / lxml), %s: %.2f wall-clock, %.2f processor time"
          % (label, worst_wall, worst_cpu))
    for edited in (False, True):
        growth = ["%d->%d x%.2f" % (a, b, per_element[(b, edited)] / per_element[(a, edited)])
                  for (a, _), (b, _) in zip(sizes, sizes[1:])]
        print("growth of the save's processor time per x4 elements, %s: %s"
              % ("edited" if edited else "unchanged", ", ".join(growth)))


if __name__ == "__main__":
    main()
