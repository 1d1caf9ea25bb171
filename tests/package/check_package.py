#!/usr/bin/env python3
"""Builds the Debian package from a build folder and checks it as a user would meet it.

- dpkg-deb --contents: the two programs, the desktop entry, the icons, the document type,
  the examples, the manual pages and the copyright file, nothing outside /usr;
- dpkg-deb --field: the dependencies (shared libraries found by dpkg-shlibdeps, and what the
  window loads at run time);
- lintian: no errors (skipped, and said so, when lintian is not installed);
- dpkg-deb -x, then the programs from the extracted tree: kelvoran-render --help and a
  render of an example, and the window opened on an example (under a name that is not
  UTF-8) and closed through its close button, answering the question (run this under
  xvfb-run).

Usage: check_package.py BUILD_DIR WORK_DIR
"""

import gzip
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui", "e2e"))
import e2e  # noqa: E402  (the window helpers of the end-to-end test)


class Failure(Exception):
    pass


def run(*args, env=None, check=True):
    result = subprocess.run(args, capture_output=True, text=True, env=env)
    if check and result.returncode != 0:
        raise Failure("%s exited with %d:\n%s%s" % (" ".join(args), result.returncode,
                                                    result.stdout, result.stderr))
    return result


EXPECTED_FILES = [
    "./usr/bin/kelvoran",
    "./usr/bin/kelvoran-render",
    "./usr/share/applications/kelvoran.desktop",
    "./usr/share/icons/hicolor/32x32/apps/kelvoran.png",
    "./usr/share/icons/hicolor/scalable/apps/kelvoran.svg",
    "./usr/share/mime/packages/kelvoran-mime.xml",
    "./usr/share/kelvoran/examples/koch.kvr",
    "./usr/share/man/man1/kelvoran.1.gz",
    "./usr/share/man/man1/kelvoran-render.1.gz",
    "./usr/share/doc/kelvoran/copyright",
    "./usr/share/doc/kelvoran/changelog.Debian.gz",
]

EXPECTED_DEPENDS = ["libqt6widgets6", "libqt6gui6", "libqt6core6", "libdeflate0", "libc6",
                    "qt6-qpa-plugins", "qt6-translations-l10n", "fonts-ipafont-gothic",
                    "fonts-liberation2"]


def make_package(build, work):
    out = os.path.join(work, "out")
    run("cpack", "-G", "DEB", "-B", out, "--config", os.path.join(build, "CPackConfig.cmake"))
    debs = [f for f in os.listdir(out) if f.endswith(".deb")]
    if len(debs) != 1:
        raise Failure("cpack made %r" % debs)
    if not re.fullmatch(r"kelvoran_\d+\.\d+-1_amd64\.deb", debs[0]):
        raise Failure("unexpected package name " + debs[0])
    return os.path.join(out, debs[0])


def check_contents(deb):
    listing = run("dpkg-deb", "--contents", deb).stdout
    paths = [line.split()[-1] for line in listing.splitlines()]
    for path in EXPECTED_FILES:
        if path not in paths:
            raise Failure("the package lacks " + path)
    for path in paths:
        if not path.startswith("./usr/"):
            raise Failure("the package installs outside /usr: " + path)
    examples = [p for p in paths if p.startswith("./usr/share/kelvoran/examples/")
                and p.endswith(".kvr")]
    if len(examples) < 8:
        raise Failure("only %d examples in the package" % len(examples))
    depends = run("dpkg-deb", "--field", deb, "Depends").stdout
    names = [d.strip().split(" ")[0] for d in depends.split(",")]
    for name in EXPECTED_DEPENDS:
        if name not in names:
            raise Failure("Depends lacks %s: %s" % (name, depends))
    print("contents and dependencies as expected (%d files)" % len(paths))


def check_lintian(deb):
    if shutil.which("lintian") is None:
        print("lintian is not installed: the package's policy check is skipped")
        return
    result = run("lintian", deb, check=False)
    errors = [line for line in result.stdout.splitlines() if line.startswith("E:")]
    if errors or result.returncode not in (0, 1) or "E:" in result.stderr:
        raise Failure("lintian:\n" + result.stdout + result.stderr)
    print("lintian: no errors (%d other remarks)" % len(result.stdout.splitlines()))


def check_programs(deb, work):
    root = os.path.join(work, "root")
    run("dpkg-deb", "-x", deb, root)
    render = os.path.join(root, "usr", "bin", "kelvoran-render")
    window = os.path.join(root, "usr", "bin", "kelvoran")
    koch = os.path.join(root, "usr", "share", "kelvoran", "examples", "koch.kvr")
    env = dict(os.environ, XDG_RUNTIME_DIR=work)

    usage = run(render, "--help", env=env).stdout
    if not usage.startswith("usage: kelvoran-render"):
        raise Failure("kelvoran-render --help printed:\n" + usage)

    png = os.path.join(work, "koch.png")
    run(render, koch, "--depth", "4", "--size", "120x100", "--png", png, env=env)
    with open(png, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[16:24] != bytes([0, 0, 0, 120, 0, 0, 0, 100]):
        raise Failure("the render is not a 120x100 PNG")
    print("kelvoran-render from the package: --help and a render work")

    # Its manual page names every option the usage names.
    manual = os.path.join(root, "usr", "share", "man", "man1", "kelvoran-render.1.gz")
    with gzip.open(manual, "rt", encoding="utf-8") as f:
        page = f.read().replace("\\-", "-")
    options = sorted(set(re.findall(r"(?<![\w-])--?[a-z][a-z-]*", usage)))
    missing = [o for o in options if not re.search(r"(?<![\w-])" + re.escape(o) + r"\b", page)]
    if missing:
        raise Failure("the manual page of kelvoran-render lacks " + ", ".join(missing))
    print("the manual page names all %d options of the usage" % len(options))

    # The window on the X server: opened on a copy of the example whose name holds the byte
    # 0xFF (not UTF-8: it reaches the file system only if the program keeps the bytes),
    # closed with its close button; four segments, so it asks first, and Yes (the default
    # button) closes it.
    odd_name = os.path.join(os.fsencode(work), b"koch\xff.kvr")
    shutil.copyfile(koch, odd_name)
    env["QT_QPA_PLATFORM"] = "xcb"
    # The classic window: its controls stand where the design put them.
    program = subprocess.Popen([os.fsencode(window), b"--classic", odd_name], env=env)
    try:
        win = e2e.Window(e2e.find_window(r"^Kelvoran : koch.+\.kvr$"))
        e2e.click(win.column(68 + 27, 362 + 59 + 13))
        e2e.find_window("^警告$")
        e2e.xdo("key", "Return")
        code = program.wait(timeout=20)
        if code != 0:
            raise Failure("the window ended with code %d" % code)
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
    print("kelvoran from the package: opened the example under a name that is not UTF-8, "
          "and closed")


def main():
    build, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    deb = make_package(build, work)
    check_contents(deb)
    check_lintian(deb)
    check_programs(deb, work)
    print("package: all checks passed")


if __name__ == "__main__":
    try:
        main()
    except (Failure, e2e.Failure, subprocess.CalledProcessError,
            subprocess.TimeoutExpired) as error:
        print("package: FAILED:", error, file=sys.stderr)
        sys.exit(1)
