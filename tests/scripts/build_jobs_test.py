#!/usr/bin/env python3
"""The developer scripts build with the number of jobs VELD_JOBS asks for (every
core when it is unset): run on a copy of the tree where cmake, ctest and the
programs they would start only write down how they were called."""
import os
import pathlib
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

SCRIPTS = pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else "scripts")

RECORDER = """#!/bin/sh
echo "$(basename "$0") $*" >> "$CALLS"
"""

# (script, VELD_JOBS or None, the -j option every build of it must be given)
CASES = [
    ("run", "2", "-j2"),
    ("run", None, "-j%d" % len(os.sched_getaffinity(0))),
    ("test", "2", "-j2"),
    ("test", None, "-j%d" % len(os.sched_getaffinity(0))),
]


def put(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)
    path.chmod(path.stat().st_mode | stat.S_IXUSR)


class BuildJobs(unittest.TestCase):
    def test_builds_take_the_jobs_asked_for(self):
        for script, jobs, expected in CASES:
            with self.subTest(script=script, jobs=jobs), tempfile.TemporaryDirectory() as tmp:
                root = pathlib.Path(tmp)
                tree = root / "tree"
                (tree / "scripts").mkdir(parents=True)
                shutil.copy(SCRIPTS / script, tree / "scripts" / script)
                put(tree / "scripts" / "setup-deps", RECORDER)
                for tool in ("cmake", "ctest"):
                    put(root / "bin" / tool, RECORDER)
                for program in ("veld-install-tree", "morvane-veld"):
                    put(tree / "build" / "release" / "src" / program, RECORDER)
                (tree / "build" / "test").mkdir()
                calls = root / "calls"
                env = {k: v for k, v in os.environ.items() if k != "VELD_JOBS"}
                env.update(PATH="%s:%s" % (root / "bin", env.get("PATH", "/usr/bin:/bin")),
                           CALLS=str(calls), HOME=str(root / "home"), VELD_DRIVES=str(root / "drives"))
                env.pop("VELD_TEST_BUILD", None)
                if jobs is not None:
                    env["VELD_JOBS"] = jobs
                done = subprocess.run(["bash", str(tree / "scripts" / script)], env=env,
                                      capture_output=True, text=True, timeout=60)
                self.assertEqual(done.returncode, 0, done.stderr)
                lines = calls.read_text().splitlines()
                builds = [l for l in lines if l.startswith("cmake --build")]
                self.assertTrue(builds, lines)
                for line in builds:
                    self.assertIn(expected, line.split(), line)


if __name__ == "__main__":
    unittest.main()
