"""What the board's tests and bench share: replays read, changed and written again; a board
started on 127.0.0.1 with SQLite or with a throw-away PostgreSQL cluster; HTTP without a
library beyond Python's own."""
import contextlib
import glob
import http.client
import json
import os
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import urllib.parse
import zlib

LAST_FRAME_OF_RUN = 7180
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
REPLAYS = sorted(glob.glob(os.path.join(REPO, 'tests', 'replays', '*.vkr')))


def replay_named(name):
    return next(path for path in REPLAYS if os.path.basename(path) == name + '.vkr')


class Replay:
    """A replay file's contents (docs/replay-format.md)."""

    def __init__(self, data):
        assert data[:8] == b'VOLUKRPL'
        self.format, n = struct.unpack_from('<HB', data, 8)
        at = 11
        self.version = data[at:at + n]
        at += n
        self.seed, self.pumps, count = struct.unpack_from('<QII', data, at)
        at += 16
        self.runs = [list(struct.unpack_from('<BI', data, at + 5 * i)) for i in range(count)]
        at += 5 * count
        (count,) = struct.unpack_from('<I', data, at)
        at += 4
        self.checkpoints = [struct.unpack_from('<IiiQ', data, at + 20 * i) for i in range(count)]

    def encode(self):
        body = b'VOLUKRPL' + struct.pack('<HB', self.format, len(self.version)) + self.version
        body += struct.pack('<QII', self.seed, self.pumps, len(self.runs))
        body += b''.join(struct.pack('<BI', state, length) for state, length in self.runs)
        body += struct.pack('<I', len(self.checkpoints))
        body += b''.join(struct.pack('<IiiQ', *c) for c in self.checkpoints)
        return body + struct.pack('<I', zlib.crc32(body))

    def whole_run_souls(self):
        """The souls of each whole run as the recording's checkpoints claim them."""
        souls, ended = [], False
        for _, frame, soul_count, _ in self.checkpoints:
            if frame > LAST_FRAME_OF_RUN and not ended:
                souls.append(soul_count)
            ended = frame > LAST_FRAME_OF_RUN
        return souls


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def variant(data, k):
    """Another file that plays exactly the same session: its longest run of pumps split in two at
    a point that depends on k (and the next longest too for larger k), which changes the bytes
    and nothing the game sees."""
    replay = Replay(data)
    order = sorted(range(len(replay.runs)), key=lambda i: -replay.runs[i][1])
    first, second = order[0], order[1]
    longest = replay.runs[first][1]
    cuts = {first: 1 + k % (longest - 1)}
    if k >= longest - 1:
        cuts[second] = 1 + (k // (longest - 1) - 1) % (replay.runs[second][1] - 1)
    for i in sorted(cuts, reverse=True):
        state, length = replay.runs[i]
        replay.runs[i:i + 1] = [[state, cuts[i]], [state, length - cuts[i]]]
    return replay.encode()


def variants(count):
    """`count` different files, each of a recorded session holding whole runs."""
    sources = [read(p) for p in REPLAYS if Replay(read(p)).whole_run_souls()]
    return [variant(sources[i % len(sources)], i // len(sources)) for i in range(count)]


def with_key_changed(data, run_index=None):
    """The replay with Space pressed where the player did not, in the middle of the session; its
    checkpoints left as recorded (what a forger who changed a key would send)."""
    replay = Replay(data)
    i = run_index if run_index is not None else len(replay.runs) // 2
    replay.runs[i][0] ^= 0b00100 if replay.runs[i][0] & 0b100000 == 0 else 0
    return replay.encode()


def free_port_url(host, port):
    return 'http://%s:%d/' % (host, port)


class Answer:
    def __init__(self, status, body, headers):
        self.status = status
        self.body = body
        self.headers = headers

    def json(self):
        return json.loads(self.body)


def request(url, method='GET', path='/', body=None, headers=None, timeout=60):
    parsed = urllib.parse.urlparse(url)
    connection = http.client.HTTPConnection(parsed.hostname, parsed.port, timeout=timeout)
    try:
        connection.request(method, path, body=body, headers=headers or {})
        response = connection.getresponse()
        return Answer(response.status, response.read(), dict(response.getheaders()))
    finally:
        connection.close()


def send_run(url, data, name='Angel', timeout=180):
    return request(url, 'POST', '/api/runs?name=' + urllib.parse.quote(name), data,
                   {'Content-Type': 'application/octet-stream'}, timeout)


def list_runs(url, limit=100, offset=0):
    answer = request(url, path='/api/runs?limit=%d&offset=%d' % (limit, offset))
    assert answer.status == 200, answer.body
    return answer.json()


def all_runs(url):
    runs, offset = [], 0
    while True:
        page = list_runs(url, 100, offset)
        runs += page
        if len(page) < 100:
            return runs
        offset += 100


class Board:
    """volukira-board on 127.0.0.1, a port of its choosing, until stopped."""

    def __init__(self, build, database, *args, log=None):
        self.build = build
        self.database = database
        self.args = list(args)
        self.log = log
        if not self.log:
            handle, self.log = tempfile.mkstemp(prefix='volukira-board-', suffix='.log')
            os.close(handle)
        self.process = None
        self.url = None

    def start(self, timeout=30):
        with open(self.log, 'ab') as out:
            self.process = subprocess.Popen(
                [os.path.join(self.build, 'volukira-board'), '--listen', '127.0.0.1:0', '--db', self.database,
                 '--data', REPO] + self.args, stdout=subprocess.PIPE, stderr=out)
        deadline = time.monotonic() + timeout
        line = self.process.stdout.readline().decode()
        if 'listening on ' not in line or time.monotonic() > deadline:
            self.process.kill()
            raise RuntimeError('the board did not start: %r; %s' % (line, open(self.log).read()[-2000:]))
        self.url = line.split('listening on ')[1].split()[0]
        return self

    def errors(self):
        """What the board said on its standard error."""
        with open(self.log, errors='replace') as f:
            return f.read()

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait(30)
        self.process.stdout.close()

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.process and not self.process.stdout.closed:
            self.process.stdout.close()

    def alive(self):
        return self.process.poll() is None

    def __enter__(self):
        return self.start()

    def __exit__(self, *_):
        self.stop()


def postgres_bin():
    found = sorted(glob.glob('/usr/lib/postgresql/*/bin/initdb'))
    if not found:
        raise RuntimeError('PostgreSQL is not installed (scripts/install-deps.sh --test)')
    return os.path.dirname(found[-1])


class Postgres:
    """A throw-away PostgreSQL cluster in a temporary folder, owned by an unprivileged user
    (initdb refuses root), answering on a Unix socket in that folder only."""

    def __init__(self):
        self.bin = postgres_bin()
        self.folder = tempfile.mkdtemp(prefix='volukira-pg-')
        self.user = 'nobody' if os.getuid() == 0 else None
        if self.user:
            shutil.chown(self.folder, self.user)
        self.databases = 0

    def _as_owner(self, *command, **kwargs):
        prefix = ['runuser', '-u', self.user, '--'] if self.user else []
        return subprocess.run(prefix + list(command), check=True, capture_output=True, cwd=self.folder, **kwargs)

    def start(self):
        data = os.path.join(self.folder, 'data')
        self._as_owner(os.path.join(self.bin, 'initdb'), '-D', data, '-U', 'board', '--auth=trust', '-E', 'UTF8',
                       '--no-sync')
        options = "-c listen_addresses='' -k %s -c fsync=on -c max_connections=200" % self.folder
        self._as_owner(os.path.join(self.bin, 'pg_ctl'), '-D', data, '-l', os.path.join(self.folder, 'log'),
                       '-o', options, '-w', '-t', '60', 'start')
        return self

    def stop(self):
        data = os.path.join(self.folder, 'data')
        with contextlib.suppress(subprocess.CalledProcessError):
            self._as_owner(os.path.join(self.bin, 'pg_ctl'), '-D', data, '-m', 'immediate', '-w', 'stop')
        shutil.rmtree(self.folder, ignore_errors=True)

    def new_database(self):
        self.databases += 1
        name = 'board%d' % self.databases
        self.sql('postgres', 'CREATE DATABASE %s' % name)
        return 'postgresql://board@/%s?host=%s' % (name, self.folder)

    def sql(self, database, statement):
        """One statement's rows, as text."""
        if database.startswith('postgresql://'):
            database = urllib.parse.urlparse(database).path.lstrip('/')
        result = subprocess.run([os.path.join(self.bin, 'psql'), '-h', self.folder, '-U', 'board', '-d', database,
                                 '-At', '-v', 'ON_ERROR_STOP=1', '-c', statement],
                                check=True, capture_output=True, text=True)
        return [line.split('|') for line in result.stdout.splitlines()]

    def __enter__(self):
        return self.start()

    def __exit__(self, *_):
        self.stop()


def sqlite_sql(path, statement):
    result = subprocess.run(['sqlite3', '-bail', path, statement], check=True, capture_output=True, text=True)
    return [line.split('|') for line in result.stdout.splitlines()]
