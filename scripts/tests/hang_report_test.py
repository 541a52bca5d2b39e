#!/usr/bin/env python3
"""scripts/hang_report.sh, which ctest starts every test program through: a
program that hangs gets its stacks printed, every other one runs as if
started directly."""

import os
import select
import shutil
import signal
import subprocess
import sys
import time
import unittest

WATCH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hang_report.sh")


def run_watched(argv, seconds="30", **kwargs):
    env = dict(os.environ, KALVIX_HANG_REPORT_SECONDS=seconds)
    return subprocess.run([WATCH] + argv, env=env, capture_output=True, text=True, timeout=120, **kwargs)


class HangReport(unittest.TestCase):
    def test_a_hung_program_has_its_stacks_printed_and_ends_with_the_watch(self):
        env = dict(os.environ, KALVIX_HANG_REPORT_SECONDS="1")
        # A program with a second thread, both waiting for ever.
        hung = [sys.executable, "-c",
                "import threading, time\n"
                "threading.Thread(target=time.sleep, args=(600,), daemon=True).start()\n"
                "time.sleep(600)\n"]
        watch = subprocess.Popen([WATCH] + hung, env=env, stderr=subprocess.PIPE, text=True)
        seen = ""
        deadline = time.monotonic() + 90
        try:
            while "==== end of the stacks" not in seen and time.monotonic() < deadline:
                ready, _, _ = select.select([watch.stderr], [], [], 1)
                if ready:
                    line = watch.stderr.readline()
                    if not line:
                        break
                    seen += line
            self.assertIn("is still running after 1 s", seen)
            self.assertIn("---- process", seen)
            if shutil.which("gdb"):
                # Both threads, each with its frames.
                self.assertGreaterEqual(seen.count("\nThread "), 2, seen)
                self.assertIn("#0 ", seen)
            else:
                self.assertIn("waiting in", seen)
            self.assertIsNone(watch.poll())  # ctest's limit ends it, not the report
        finally:
            watch.send_signal(signal.SIGTERM)
            watch.wait(timeout=30)
            watch.stderr.close()
        self.assertNotEqual(watch.returncode, 0)

    def test_a_program_that_ends_in_time_runs_as_if_started_directly(self):
        cases = [
            (["sh", "-c", "echo out; echo err >&2; exit 0"], 0),
            (["sh", "-c", "exit 3"], 3),
            (["sh", "-c", "kill -ABRT $$"], -signal.SIGABRT),  # a crash stays a crash
        ]
        for argv, status in cases:
            with self.subTest(argv=argv):
                done = run_watched(argv)
                self.assertEqual(done.returncode, status)
                self.assertNotIn("still running", done.stderr)
        done = run_watched(["sh", "-c", "echo out; echo err >&2"])
        self.assertEqual(done.stdout, "out\n")
        self.assertEqual(done.stderr, "err\n")

    def test_the_arguments_and_the_input_reach_the_program(self):
        done = run_watched(["sh", "-c", 'printf "%s|" "$@"; cat', "sh", "a b", "", "c"], input="in")
        self.assertEqual(done.stdout, "a b||c|in")


if __name__ == "__main__":
    unittest.main()
