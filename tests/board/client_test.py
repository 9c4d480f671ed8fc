"""The game's client as another system's build runs it, against a board started here on 127.0.0.1
in the test's network namespace: the Windows build's (WinHTTP) under Wine, with a Wine folder of
its own made in the namespace, or the browser build's (the fetch of its JavaScript) under node.
Usage: client_test.py LINUX_BUILD_FOLDER COMMAND... (the program taking ADDRESS NAME FILE, as
tests/board/send_run.cpp built for that system: wine send_run.exe, node send_run.js)"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import boardlib  # noqa: E402


def main():
    build, command = os.path.abspath(sys.argv[1]), sys.argv[2:]
    env = dict(os.environ)
    prefix = None
    if command[0] == 'wine':
        prefix = tempfile.mkdtemp(prefix='volukira-wine-board-')
        env.update(WINEPREFIX=prefix, WINEDEBUG='-all')
    try:
        with tempfile.TemporaryDirectory() as folder, \
                boardlib.Board(build, 'sqlite:' + os.path.join(folder, 'b.sqlite')) as board:
            def send(name, path):
                result = subprocess.run(command + [board.url, name, path], capture_output=True, text=True, env=env,
                                        timeout=300)
                assert result.returncode == 0, result.stderr[-2000:]
                return [line.strip() for line in result.stdout.splitlines() if line.strip()]

            # (A name in ASCII: a plain main() under Windows is handed its words in the ANSI code page.)
            got = send("O'Neil & co", boardlib.replay_named('two-runs'))
            assert got == ['ranked 1 0 2', 'ranked 2 2 1'], got
            got = send('Sora', boardlib.replay_named('constant-jumping'))
            assert got == ['ranked 3 3 1'], got
            damaged = os.path.join(folder, 'damaged.vkr')
            with open(damaged, 'wb') as f:
                f.write(boardlib.read(boardlib.replay_named('standing-still'))[:200])
            got = send('Sora', damaged)
            assert len(got) == 1 and got[0].startswith('refused 400 the replay is damaged'), got
            names = sorted(run['name'] for run in boardlib.all_runs(board.url))
            assert names == ["O'Neil & co", "O'Neil & co", 'Sora'], names
        print('%s: two replays ranked, a damaged one refused with its reason' % ' '.join(command))
    finally:
        if prefix:
            subprocess.run(['wineserver', '-k'], env=env, check=False, capture_output=True)
            shutil.rmtree(prefix, ignore_errors=True)


if __name__ == '__main__':
    main()
