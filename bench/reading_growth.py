"""How reading and writing a page grows with the page: pages of many SCRIPT
elements, of many comments and of one long text, each at sizes four times
apart, read and written by surface_roundtrip. Each size runs in a fresh
process (its first round trip) and then again in the same process (the round
trips after it); the sizes of a kind take turns, round by round, so that a
busy machine weighs on them alike. Prints the median times and the growth per
four times the page. Goal: at most x4.3.

Run through bench/reading_growth.sh, which builds the Release program first."""
import os
import statistics
import subprocess
import sys
import tempfile

ROUNDS = 7


def scripts_page(count):
    return "<HTML><BODY>" + "".join("<SCRIPT>var a%d = 1;</SCRIPT>" % i for i in range(count)) + "</BODY></HTML>"


def comments_page(count):
    return "<HTML><BODY>" + "".join("<!-- note %d -->" % i for i in range(count)) + "</BODY></HTML>"


def text_page(megabytes):
    line = "The visitor reads this line of text. "
    text = line * int(megabytes * (1 << 20) / len(line))
    return "<HTML><BODY><P>" + text + "</P></BODY></HTML>"


KINDS = (
    ("SCRIPT elements", scripts_page, (5000, 20000, 80000), 20),
    ("comments", comments_page, (5000, 20000, 80000), 20),
    ("MB of text", text_page, (3.125, 12.5, 50), 2),
)


def run(program, path, iterations):
    """Processor microseconds of the first round trip and of one after it."""
    out = subprocess.run([program, str(iterations), path], check=True, capture_output=True, text=True).stdout
    row = out.split("\t")
    return float(row[5]), float(row[3])


def main():
    program = sys.argv[1]
    work = tempfile.mkdtemp(prefix="veld-growth-")
    print("%-18s %10s %14s %14s %16s %16s" % (
        "page", "KB", "fresh cpu us", "again cpu us", "fresh growth", "again growth"))
    worst = 0.0
    for name, make, sizes, iterations in KINDS:
        paths = []
        for size in sizes:
            path = os.path.join(work, "%s-%s.htm" % (name.split()[0], size))
            with open(path, "w", encoding="ascii") as f:
                f.write(make(size))
            paths.append(path)
        times = {size: [] for size in sizes}
        for r in range(ROUNDS):
            order = list(zip(sizes, paths))
            if r % 2:
                order.reverse()
            for size, path in order:
                times[size].append(run(program, path, iterations))
        previous = None
        for size, path in zip(sizes, paths):
            fresh = statistics.median(t[0] for t in times[size])
            again = statistics.median(t[1] for t in times[size])
            growth = ("", "")
            if previous:
                gf, ga = fresh / previous[0], again / previous[1]
                worst = max(worst, gf, ga)
                growth = ("x%.2f" % gf, "x%.2f" % ga)
            print("%-18s %10.0f %14.0f %14.0f %16s %16s" % (
                "%s %s" % (size, name), os.path.getsize(path) / 1024.0, fresh, again, growth[0], growth[1]))
            previous = (fresh, again)
    print("largest growth per x4: x%.2f" % worst)


if __name__ == "__main__":
    main()
