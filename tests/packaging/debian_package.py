"""DebianPackage: `cpack -G DEB` makes the station's package from the build
as it stands (no second build); its control names the libraries' packages
(computed by dpkg-shlibdeps) and the ones nothing links (the database
drivers, the voices, the dictionaries); it holds the programs, the project's
libraries with those loaded by name beside them, the shipped files and the
desktop entries with their icons, every entry passing desktop-file-validate;
it installs into /usr, and no file in it runs from a path of the build."""

import argparse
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the build folder")
    arguments = parser.parse_args()
    work = tempfile.mkdtemp(prefix="newsroom-debian-package-")
    faults = []
    try:
        made = subprocess.run(["cpack", "-G", "DEB", "-B", work], cwd=arguments.build,
                              capture_output=True, text=True)
        packages = [name for name in os.listdir(work) if name.endswith(".deb")]
        if made.returncode != 0 or len(packages) != 1:
            print(made.stdout + made.stderr)
            sys.exit("cpack made no package (status %d)" % made.returncode)
        package = os.path.join(work, packages[0])
        print("package %s, %d bytes" % (packages[0], os.path.getsize(package)))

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
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for fault in faults:
        print("FAULT: " + fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
