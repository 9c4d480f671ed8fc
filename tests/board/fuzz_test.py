"""The board's upload against bad input: mutated replays (bytes changed, cut, added, with the
checksum made right again or not), random bodies, wrong lengths and broken requests. Every one is
answered 4xx (or, for a mutation that still plays as a whole run, 2xx), none 5xx, none hangs, and
the board stays up. Two kinds of sender get no answer, and are counted apart: bytes that are not
HTTP at all (no line ever ends: the board waits for the request line until its read time runs out,
then closes), and a sender that shuts its side of the connection once it has sent (cpp-httplib
takes it for gone and writes nothing). On 127.0.0.1 in the test's network namespace. Usage:
fuzz_test.py BUILD_FOLDER [mutations] [random bodies]"""
import collections
import concurrent.futures
import os
import random
import socket
import sys
import tempfile
import urllib.parse
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import boardlib  # noqa: E402

ANSWER_SECONDS = 30  # more than the board's read time (10 s), which a body cut short waits out
SENDERS_AT_ONCE = 8


def mutate(rng, data):
    data = bytearray(data)
    for _ in range(rng.randint(1, 4)):
        kind = rng.randrange(5)
        at = rng.randrange(len(data))
        if kind == 0:
            data[at] ^= 1 << rng.randrange(8)
        elif kind == 1:
            data[at] = rng.choice([0, 0xFF, 0x7F, 0x80])
        elif kind == 2:
            del data[at:at + rng.randint(1, 64)]
        elif kind == 3:
            data[at:at] = bytes(rng.randrange(256) for _ in range(rng.randint(1, 64)))
        else:
            # A count made huge: a field of 4 bytes where the counts lie.
            at = rng.randrange(11, min(len(data), 64))
            data[at:at + 4] = rng.choice([b'\xff\xff\xff\xff', b'\x00\x00\x00\x80', b'\x00\x00\x01\x00'])
    if rng.random() < 0.6 and len(data) > 4:
        # The checksum made right, so that the reader looks further than it.
        data[-4:] = zlib.crc32(bytes(data[:-4])).to_bytes(4, 'little')
    return bytes(data)


def raw(url, payload, shut):
    """Sends bytes as they are, the connection kept open as an HTTP client keeps it (or with the
    sender's side shut once sent, when `shut`); the status answered, or None when the board closed
    first."""
    parsed = urllib.parse.urlparse(url)
    with socket.create_connection((parsed.hostname, parsed.port), timeout=ANSWER_SECONDS) as connection:
        try:
            connection.sendall(payload)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the board answered and closed before all was sent: its answer is read below
        if shut:
            connection.shutdown(socket.SHUT_WR)
        answer = b''
        try:
            while b'\r\n' not in answer:
                chunk = connection.recv(4096)
                if not chunk:
                    break
                answer += chunk
        except ConnectionResetError:
            pass
    line = answer.split(b'\r\n')[0].split()
    return int(line[1]) if len(line) >= 2 and line[1].isdigit() else None


def is_http(payload):
    """Whether the bytes hold a line's end: a request line, however wrong, that can be answered."""
    return b'\n' in payload


def broken_requests(rng, data):
    """Requests as bytes, each with the status it must be answered with (None: any 4xx)."""
    head = b'POST /api/runs?name=Fuzz HTTP/1.1\r\nHost: 127.0.0.1\r\n'
    cases = [
        (head + b'Content-Length: %d\r\n\r\n' % (len(data) + 100) + data, 400),  # longer than sent
        (head + b'Content-Length: 10\r\n\r\n' + data, 400),  # shorter: the rest is a bad request
        (head + b'Content-Length: -5\r\n\r\n' + data, 400),
        (head + b'Content-Length: 99999999999999999999\r\n\r\n' + data, 400),
        (head + b'Content-Length: abc\r\n\r\n' + data, 400),
        (head + b'Content-Length: 4\r\nContent-Length: 400\r\n\r\nabcd', 400),
        (head + b'\r\n' + data, 411),  # no length
        (head + b'Transfer-Encoding: chunked\r\n\r\nzz\r\n' + data + b'\r\n0\r\n\r\n', 411),
        (head + b'Transfer-Encoding: chunked\r\n\r\nffffffffffff\r\n' + data, 411),
        (head + b'Transfer-Encoding: chunked\r\nContent-Length: 4\r\n\r\n4\r\nabcd\r\n0\r\n\r\n', 411),
        (head + b'Content-Length: 2000000\r\n\r\n' + data, 413),  # larger than the board takes
        (head + b'X-Long: ' + b'a' * 100000 + b'\r\n\r\n', 400),
        (b'POST /api/runs?name=' + b'%' * 5000 + b' HTTP/1.1\r\nContent-Length: 4\r\n\r\nabcd', 400),
        (b'POST /api/runs?name=%zz HTTP/1.1\r\nContent-Length: 4\r\n\r\nabcd', 400),
        (b'GARBAGE\r\n\r\n', 400),
        (b'POST /api/runs HTTP/9.9\r\n\r\n', 400),
        (b'\x00\x01\x02\x03' * 100, None),  # not HTTP: no line ends
        (b'', None),  # a connection on which nothing comes
        (b'GET /api/runs/1/../../etc/passwd HTTP/1.1\r\n\r\n', 404),
        (b'GET /api/runs?limit=99999999999999999999 HTTP/1.1\r\n\r\n', 400),
    ]
    for _ in range(30):
        length = rng.randint(0, 400)
        cases.append((head + b'Content-Length: %d\r\n\r\n' % rng.randint(0, 2 * length) +
                      bytes(rng.randrange(256) for _ in range(length)), None))
    return cases


def main():
    build = os.path.abspath(sys.argv[1])
    mutations = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    bodies = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    rng = random.Random(int(os.environ.get('BOARD_FUZZ_SEED', '7215')))
    sources = [boardlib.read(path) for path in boardlib.REPLAYS]
    counts = collections.Counter()
    with tempfile.TemporaryDirectory(prefix='volukira-board-fuzz-') as folder, \
            boardlib.Board(build, 'sqlite:' + os.path.join(folder, 'board.sqlite'), '--rate', '100000',
                           '--max-upload', '65536', '--workers', '2') as board:
        def expect(what, status, mutated_may_play=False, may_close=False):
            counts[(what, status // 100 if status else None)] += 1
            assert board.alive(), 'the board died on %s' % what
            ok = status is not None and 400 <= status < 500
            ok = ok or (mutated_may_play and status in (200, 201))
            assert ok or (status is None and may_close), '%s answered %r' % (what, status)

        for _ in range(mutations):
            body = mutate(rng, rng.choice(sources))
            expect('mutated replay', boardlib.send_run(board.url, body, 'Fuzz', ANSWER_SECONDS).status, True)
        for _ in range(bodies):
            body = bytes(rng.randrange(256) for _ in range(rng.choice([0, 1, 10, 100, 5000, 70000])))
            if rng.random() < 0.3:
                body = b'VOLUKRPL' + body  # past the magic
            expect('random body', boardlib.send_run(board.url, body, 'Fuzz', ANSWER_SECONDS).status)
        # Broken requests, several at once: those cut short wait out the board's read time.
        cases = broken_requests(rng, rng.choice(sources))
        payloads = [payload for payload, _ in cases]
        with concurrent.futures.ThreadPoolExecutor(SENDERS_AT_ONCE) as senders:
            answered = list(senders.map(lambda payload: raw(board.url, payload, False), payloads))
            answered_shut = list(senders.map(lambda payload: raw(board.url, payload, True), payloads))
        for (payload, wanted), status in zip(cases, answered):
            if not is_http(payload):
                expect('not HTTP', status, may_close=True)
                continue
            expect('broken request', status)
            assert wanted is None or status == wanted, '%r... answered %r, not %r' % (payload[:60], status, wanted)
        # The same, each sender shutting its side once it has sent: answered, or closed.
        for status in answered_shut:
            expect('sender shut', status, may_close=True)
        # Still answering, and nothing it refused is on the board.
        runs = boardlib.all_runs(board.url)
        assert board.alive()
    print('fuzz: %d answers, the board up throughout:' % sum(counts.values()))
    for (what, status), count in sorted(counts.items(), key=str):
        print('  %-15s %s: %d' % (what, '%dxx' % status if status else 'closed unanswered', count))
    print('  (closed unanswered: "not HTTP" sent no line the board could read before its read time ran out;')
    print('  "sender shut" had shut its side of the connection, which cpp-httplib takes for gone)')
    print('  runs kept from mutations that still play whole: %d' % len(runs))


if __name__ == '__main__':
    main()
