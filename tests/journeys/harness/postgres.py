"""A throw-away PostgreSQL server in a folder of the journey's own: its own
data folder, its socket in that folder, a port no other server uses. The
server refuses to run as root, so under root it runs as the unprivileged
account "nobody"; under an ordinary user it runs as that user. Its first role
is the journey's own user name, trusted on the socket only. With password
logins it also listens on 127.0.0.1 and takes SCRAM passwords there, as a
station's server does for its workstations (add_role makes their role)."""

import getpass
import glob
import os
import shutil
import socket
import subprocess
import tempfile

from .failure import JourneyFailure

UNPRIVILEGED = "nobody"


def _server_tools():
    found = sorted(glob.glob("/usr/lib/postgresql/*/bin/pg_ctl"))
    if not found:
        raise JourneyFailure("no PostgreSQL server programs under /usr/lib/postgresql")
    return os.path.dirname(found[-1])


def _free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class PostgresServer:
    def __init__(self, work, log, password_logins=False):
        self.log = log
        self.password_logins = password_logins
        self.tools = _server_tools()
        # Its own folder: under root the server's account must own it, and
        # the journey's work folder is the journey's alone.
        self.folder = tempfile.mkdtemp(prefix="journey-postgres-", dir=os.path.dirname(work))
        self.data = os.path.join(self.folder, "data")
        self.socket_folder = self.folder
        self.port = _free_port()
        self.user = getpass.getuser()
        self.as_root = os.geteuid() == 0
        if self.as_root:
            shutil.chown(self.folder, UNPRIVILEGED)
        os.chmod(self.folder, 0o700)

    def _run(self, program, *arguments, check=True):
        command = [os.path.join(self.tools, program), *arguments]
        if self.as_root:
            command = ["runuser", "-u", UNPRIVILEGED, "--", *command]
        result = subprocess.run(command, capture_output=True, text=True, cwd=self.folder)
        if check and result.returncode != 0:
            raise JourneyFailure("%s failed: %s" % (program, (result.stderr or result.stdout).strip()[-2000:]))
        return result

    def start(self):
        if not os.path.exists(self.data):
            authentication = (["--auth-local=trust", "--auth-host=scram-sha-256"] if self.password_logins
                              else ["--auth=trust"])
            self._run("initdb", "-D", self.data, "-U", self.user, *authentication, "-E", "UTF8", "--locale=C.UTF-8")
        listen = "127.0.0.1" if self.password_logins else "''"
        self._run("pg_ctl", "-D", self.data, "-l", os.path.join(self.folder, "server.log"), "-w", "-t", "60",
                  "-o", "-k %s -p %d -c listen_addresses=%s" % (self.socket_folder, self.port, listen), "start")
        self.log("PostgreSQL server started (socket folder %s, port %d, user %s)" % (
            self.socket_folder, self.port, self.user))
        return self

    def stop(self):
        if os.path.exists(os.path.join(self.data, "postmaster.pid")):
            self._run("pg_ctl", "-D", self.data, "-m", "fast", "-w", "stop", check=False)
        shutil.rmtree(self.folder, ignore_errors=True)

    def halt(self):
        """Stops the server and keeps its data, for a restart."""
        self._run("pg_ctl", "-D", self.data, "-m", "fast", "-w", "stop")
        self.log("PostgreSQL server stopped")

    def restart(self):
        self.halt()
        return self.start()

    @property
    def host(self):
        """The host a client gives: the socket's folder."""
        return self.socket_folder

    @property
    def tcp_host(self):
        """The address workstations reach it at with a password."""
        return "127.0.0.1"

    def add_role(self, name, password, create_databases=True):
        """A login role with a password (for password logins over TCP)."""
        literal = password.replace("'", "''")
        self._psql('CREATE ROLE "%s" LOGIN %s PASSWORD \'%s\'' % (
            name.replace('"', '""'), "CREATEDB" if create_databases else "NOCREATEDB", literal), "postgres")
        self.log("PostgreSQL role %s made%s" % (name, " (may create databases)" if create_databases else ""))

    def _psql(self, statement, database):
        result = subprocess.run(
            [os.path.join(self.tools, "psql"), "-h", self.host, "-p", str(self.port), "-U", self.user, "-d", database,
             "-X", "-q", "-A", "-t", "-F", "\t", "-v", "ON_ERROR_STOP=1", "-c", statement],
            capture_output=True, text=True)
        if result.returncode != 0:
            raise JourneyFailure("psql failed: %s" % result.stderr.strip())
        return [line.split("\t") for line in result.stdout.splitlines() if line]

    def sql(self, statement, database="postgres"):
        """Runs one read-only statement with psql; the rows as lists of texts."""
        return self._psql("SET default_transaction_read_only = on; " + statement, database)
