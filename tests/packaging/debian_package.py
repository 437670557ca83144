"""DebianPackage: `cpack -G DEB` makes the station's package from the build
as it stands (no second build); its control names the libraries' packages
(computed by dpkg-shlibdeps) and the ones nothing links (the database
drivers, the voices, the dictionaries); it holds the programs, the project's
libraries with those loaded by name beside them, the shipped files and the
desktop entries with their icons, every entry passing desktop-file-validate;
it installs into /usr, and no file in it runs from a path of the build.

Its version is the project's with the commit count as the Debian revision. A
second package, as the next commit's build makes it, installed with apt-get
over the first in a throw-away root (dpkg --root, the machine's packages
standing in as installed) upgrades it in place and leaves the station's
settings and databases as they were.

What Debian asks of a package: lintian finds no error in it; it has the
copyright file and the changelog, and a manual page for each program whose
options are the ones the program's --help prints."""

import argparse
import gzip
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

from installed_files import foreign_run_paths

PROGRAMS = ("kelvane", "tarnvik", "newsroom-stations")
# The support file program, which the recovery utility starts: wherever the build has it.
STARTED = ("pelvaro",)
LIBRARIES = ("libbrisola.so", "libnewsroom_services.so", "libsonmere.so", "libwhirlet.so")
SHIPPED = ("HTMLDocs/storytemplate.htm", "HTMLDocs/bulletintemplate.htm", "HTMLDocs/printstory.htm",
           "HTMLDocs/PrintBulletin.htm", "images/Player.gif")
# The manual, wherever the build made it.
SHIPPED_WHEN_BUILT = ("help/Kelvane/index.html",)
DESKTOP = ("kelvane", "tarnvik")
# Packages the control must name: some computed from the libraries, the rest
# those the programs load or read by name.
DEPENDS = ("libqt6core6", "libqt6widgets6", "libqt6webenginewidgets6", "libsqlite3-0", "libpq5",
           "libespeak-ng1", "libhunspell-1.7-0", "libavformat59", "libportaudio2",
           "libqt6sql6-sqlite", "libqt6sql6-psql", "espeak-ng-data", "hunspell-en-gb")


def field(info, name):
    match = re.search(r"^ %s: (.*)$" % re.escape(name), info, re.M)
    return match.group(1) if match else ""


def option_names(words):
    """The names of options as a manual page or a help text writes them:
    "--output", "/Profile" (without "=NAME" or "[=LEVEL]"), "list"."""
    names = set()
    for word in words:
        word = word.replace("\\-", "-").strip('",')
        name = re.match(r"^(--?[A-Za-z][A-Za-z-]*|/[A-Za-z]+|[a-z]+)", word)
        if name:
            names.add(name.group(1))
    return names


def manual_options(page):
    """The options of a manual page's OPTIONS section: each tagged
    paragraph's first word and any option beside it."""
    lines = gzip.open(page, "rt").read().splitlines()
    names, inside, tagged = set(), False, False
    for line in lines:
        if line.startswith(".SH"):
            inside = line.split(None, 1)[1].strip('"') == "OPTIONS"
        elif inside and line.startswith(".TP"):
            tagged = True
        elif inside and tagged:
            words = line.split()[1:] if line.startswith(".") else line.split()
            names |= option_names(words[:1] + [word for word in words[1:] if word.lstrip('"').startswith("\\-")])
            tagged = False
    return names


def help_options(text):
    """The options a --help text lists: the first word of each line that is
    indented by two spaces, and an option beside it ("-h, --help")."""
    names = set()
    for line in text.splitlines():
        if re.match(r"^  \S", line):
            words = line.split()
            names |= option_names(words[:1] + [word for word in words[1:2] if word.startswith("-")])
    return names


def check_manual_pages(tree, programs, faults):
    for program in programs:
        page = os.path.join(tree, "usr/share/man/man1/%s.1.gz" % program)
        if not os.path.exists(page):
            faults.append("the package has no manual page for %s" % program)
            continue
        shown = subprocess.run([os.path.join(tree, "usr/bin", program), "--help"], capture_output=True, text=True,
                               timeout=60, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        if shown.returncode != 0:
            faults.append("%s --help: exit status %d %s" % (program, shown.returncode, shown.stderr.strip()[:200]))
            continue
        documented, helped = manual_options(page), help_options(shown.stdout)
        print("%s: options %s" % (program, " ".join(sorted(helped))))
        if not documented or documented != helped:
            faults.append("%s: the manual page's options %s are not those --help prints %s" % (
                program, sorted(documented), sorted(helped)))


def check_lintian(package, faults):
    """lintian's errors fail the package; its warnings are shown."""
    if not shutil.which("lintian"):
        faults.append("lintian is not installed (scripts/install-deps testing)")
        return
    checked = subprocess.run(["lintian", "--fail-on", "error", "--tag-display-limit", "0", package],
                             capture_output=True, text=True, timeout=900)
    report = [line for line in (checked.stdout + checked.stderr).splitlines()
              if not line.startswith("running with root privileges")]
    print("lintian: %d lines\n%s" % (len(report), "\n".join("  " + line for line in report)))
    if checked.returncode != 0:
        faults.append("lintian found errors: %s" % [line for line in report if line.startswith("E:")])


def make_package(build, folder, *definitions):
    """cpack of the build into folder; answers the package's path."""
    os.makedirs(folder, exist_ok=True)
    made = subprocess.run(["cpack", "-G", "DEB", "-B", folder] + [word for entry in definitions for word in ("-D", entry)],
                          cwd=build, capture_output=True, text=True)
    packages = [name for name in os.listdir(folder) if name.endswith(".deb")]
    if made.returncode != 0 or len(packages) != 1:
        print(made.stdout + made.stderr)
        sys.exit("cpack made no package (status %d)" % made.returncode)
    return os.path.join(folder, packages[0])


def commit_count(source):
    counted = subprocess.run(["git", "-C", source, "rev-list", "--count", "HEAD"], capture_output=True, text=True)
    return counted.stdout.strip() if counted.returncode == 0 else None


# What a station keeps between versions: the machine's settings, a person's
# settings and the embedded news database in the profile. None of it is the
# package's, so an upgrade leaves it alone.
KEPT = {
    "etc/quenlow/Orvella News.ini": b"[Database]\nServer=newsdb.station.example\n",
    "home/anna/.config/quenlow/Orvella News v4.ini": b"[Window]\nTop=120\n",
    "home/anna/.local/share/quenlow/Data/news.sqlite": b"SQLite format 3\x00" + bytes(range(256)) * 16,
}


def digests(root):
    answer = {}
    for name in KEPT:
        path = os.path.join(root, name)
        answer[name] = hashlib.sha256(open(path, "rb").read()).hexdigest() if os.path.exists(path) else None
    return answer


def throw_away_root(root):
    """A root whose dpkg database holds the machine's installed packages (with
    no files), so the package's dependencies are met and nothing but the
    package is unpacked into it, and no trigger of the machine's runs."""
    admin = os.path.join(root, "var/lib/dpkg")
    for folder in ("info", "updates", "triggers"):
        os.makedirs(os.path.join(admin, folder))
    for name in ("available", "diversions", "statoverride"):
        open(os.path.join(admin, name), "w").close()
    stanzas = open("/var/lib/dpkg/status").read().split("\n\n")
    with open(os.path.join(admin, "status"), "w") as status:
        status.write("\n\n".join(stanza for stanza in stanzas
                                   if "\nStatus: install ok installed" in "\n" + stanza) + "\n")
    for name in os.listdir("/var/lib/dpkg/info"):
        if name.endswith(".list"):
            open(os.path.join(admin, "info", name), "w").close()
    # A shell and ldconfig (merged /usr, as Debian 12 has it), so the
    # package's maintainer scripts run inside the root, as dpkg runs them.
    for link, target in (("bin", "usr/bin"), ("sbin", "usr/sbin"), ("lib", "usr/lib"), ("lib64", "usr/lib64")):
        os.makedirs(os.path.join(root, target), exist_ok=True)
        os.symlink(target, os.path.join(root, link))
    for name in ("/usr/bin/sh", "/usr/sbin/ldconfig", "/usr/lib64/ld-linux-x86-64.so.2",
                 "/usr/lib/x86_64-linux-gnu/libc.so.6"):
        os.makedirs(os.path.dirname(root + name), exist_ok=True)
        shutil.copy(os.path.realpath(name), root + name)
    for folder in ("var/lib/apt/lists/partial", "var/cache/apt/archives/partial", "etc/apt/apt.conf.d",
                   "etc/apt/preferences.d", "etc/apt/sources.list.d", "var/log/apt"):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    for name, content in KEPT.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as kept:
            kept.write(content)


def apt_install(root, package):
    """apt-get install ./package into root, as a station's engineer runs it."""
    options = ["Dir::State=" + os.path.join(root, "var/lib/apt"),
               "Dir::State::status=" + os.path.join(root, "var/lib/dpkg/status"),
               "Dir::Cache=" + os.path.join(root, "var/cache/apt"),
               "Dir::Etc=" + os.path.join(root, "etc/apt"),
               "Dir::Log=" + os.path.join(root, "var/log/apt"),
               "DPkg::Options::=--root=" + root,
               "DPkg::Options::=--log=" + os.path.join(root, "var/log/dpkg.log"),
               "APT::Sandbox::User=root"]
    command = ["apt-get", "install", "-y", "--no-install-recommends"]
    for option in options:
        command += ["-o", option]
    folder, name = os.path.split(package)
    command.append("./" + name)
    ran = subprocess.run(command, cwd=folder, capture_output=True, text=True,
                         env=dict(os.environ, DEBIAN_FRONTEND="noninteractive", LANG="C.UTF-8"))
    # dpkg's progress through its database, one line a step: the last one only.
    shown = [line for line in (ran.stdout + ran.stderr).splitlines()
             if not line.startswith("(Reading database ...") or "currently installed" in line]
    print("$ apt-get install ./%s\n%s" % (name, "\n".join(shown)))
    return ran.returncode


def installed_version(root):
    asked = subprocess.run(["dpkg-query", "--root=" + root, "-W", "-f=${Version} ${db:Status-Status}",
                            "orvella-news"], capture_output=True, text=True)
    return asked.stdout.strip()


def check_upgrade(first, second, faults):
    """The second package over the first in a throw-away root."""
    if os.geteuid() != 0:
        print("upgrade: skipped (installing into a root needs root)")
        return
    root = tempfile.mkdtemp(prefix="newsroom-upgrade-root-")
    try:
        throw_away_root(root)
        if apt_install(root, first) != 0:
            faults.append("apt-get install of %s into an empty root failed" % os.path.basename(first))
            return
        before = digests(root)
        if apt_install(root, second) != 0:
            faults.append("apt-get install of %s over %s failed" % (os.path.basename(second), os.path.basename(first)))
            return
        version = deb_field(second, "Version")
        if installed_version(root) != version + " installed":
            faults.append("after the upgrade the root has %r, not %s installed" % (installed_version(root), version))
        if not os.path.isfile(os.path.join(root, "usr/bin/kelvane")):
            faults.append("after the upgrade the root has no /usr/bin/kelvane")
        after = digests(root)
        for name in KEPT:
            if before[name] is None or before[name] != after[name]:
                faults.append("the upgrade did not keep /%s" % name)
    finally:
        shutil.rmtree(root, ignore_errors=True)


def deb_field(package, name):
    return subprocess.run(["dpkg-deb", "--field", package, name], capture_output=True, text=True,
                          check=True).stdout.strip()


def check_versions(first, second, version, source, faults):
    """The package's version is the project's, its revision the commit count;
    the next commit's package is newer."""
    shown = deb_field(first, "Version")
    print("versions: %s, then %s" % (shown, deb_field(second, "Version")))
    upstream, _, revision = shown.rpartition("-")
    if upstream != version:
        faults.append("the package's version %s is not the project's %s" % (shown, version))
    counted = commit_count(source)
    if counted is not None and revision != counted:
        faults.append("the package's revision %s is not the commit count %s" % (revision, counted))
    if os.path.basename(first) != "orvella-news_%s_%s.deb" % (shown, deb_field(first, "Architecture")):
        faults.append("the package's file name %s does not carry its version" % os.path.basename(first))
    newer = subprocess.run(["dpkg", "--compare-versions", deb_field(second, "Version"), "gt", shown])
    if newer.returncode != 0:
        faults.append("%s is not newer than %s" % (deb_field(second, "Version"), shown))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the build folder")
    parser.add_argument("--source", required=True, help="the source tree")
    parser.add_argument("--version", required=True, help="the project's version")
    arguments = parser.parse_args()
    work = tempfile.mkdtemp(prefix="newsroom-debian-package-")
    faults = []
    try:
        package = make_package(arguments.build, os.path.join(work, "first"))
        print("package %s, %d bytes" % (os.path.basename(package), os.path.getsize(package)))
        revision = deb_field(package, "Version").rpartition("-")[2]
        following = str(int(revision) + 1) if revision.isdigit() else revision + "1"
        second = make_package(arguments.build, os.path.join(work, "second"),
                              "CPACK_DEBIAN_PACKAGE_RELEASE=" + following)
        check_versions(package, second, arguments.version, arguments.source, faults)
        check_upgrade(package, second, faults)

        info = subprocess.run(["dpkg-deb", "--info", package], capture_output=True, text=True, check=True).stdout
        depends = [entry.strip().split(" ")[0] for entry in field(info, "Depends").split(",")]
        print("Depends: " + field(info, "Depends"))
        for name in DEPENDS:
            if name not in depends:
                faults.append("the package does not depend on %s" % name)

        listing = subprocess.run(["dpkg-deb", "--contents", package], capture_output=True, text=True,
                                 check=True).stdout
        files = {line.split()[-1].lstrip(".") for line in listing.splitlines() if line.strip()}
        print("%d entries" % len(files))
        programs = PROGRAMS + tuple(name for name in STARTED
                                    if os.path.exists(os.path.join(arguments.build, "bin", name)))
        wanted = ["/usr/bin/" + name for name in programs]
        wanted += ["/usr/share/quenlow/" + name for name in SHIPPED + tuple(
            name for name in SHIPPED_WHEN_BUILT if os.path.exists(os.path.join(arguments.build, "bin", name)))]
        wanted += ["/usr/share/applications/%s.desktop" % name for name in DESKTOP]
        wanted += ["/usr/share/icons/hicolor/scalable/apps/%s.svg" % name for name in DESKTOP]
        for path in wanted:
            if path not in files:
                faults.append("the package has no %s" % path)
        folders = {os.path.dirname(path) for path in files
                   if re.match(r"^/usr/lib/(.+/)?quenlow/lib[^/]+\.so$", path)}
        if len(folders) != 1:
            faults.append("the libraries are not in one folder of their own: %s" % sorted(folders))
        else:
            folder = folders.pop()
            for name in LIBRARIES:
                if folder + "/" + name not in files:
                    faults.append("the package has no %s/%s" % (folder, name))
        outside = sorted(path for path in files if not path.startswith("/usr/") and path not in ("/", "/usr"))
        if outside:
            faults.append("the package installs outside /usr: %s" % outside[:5])

        tree = os.path.join(work, "tree")
        subprocess.run(["dpkg-deb", "-x", package, tree], check=True)
        for name in DESKTOP:
            entry = os.path.join(tree, "usr/share/applications/%s.desktop" % name)
            if os.path.exists(entry):
                checked = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
                if checked.returncode != 0 or checked.stdout.strip():
                    faults.append("desktop-file-validate %s.desktop: %s" % (name, checked.stdout.strip()))
                with open(entry) as text:
                    content = text.read()
                for key, value in (("Exec", name), ("Icon", name)):
                    if not re.search(r"^%s=%s\b" % (key, re.escape(value)), content, re.M):
                        faults.append("%s.desktop has no %s=%s" % (name, key, value))
        for path, entry in foreign_run_paths(tree):
            faults.append("%s runs with the path %s" % (path[len(tree):], entry))
        for name in ("copyright", "changelog.Debian.gz"):
            if "/usr/share/doc/orvella-news/" + name not in files:
                faults.append("the package has no /usr/share/doc/orvella-news/%s" % name)
        check_manual_pages(tree, programs, faults)
        check_lintian(package, faults)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for fault in faults:
        print("FAULT: " + fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
