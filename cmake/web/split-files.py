#!/usr/bin/env python3
"""The game's files as the page downloads them, in two parts: what the first frame needs, packed
with the program (FIRST_FOLDER: those files whole, and of every other file its first bytes, which
is all a load looks at), and the rest in one file the page asks for once the program has started
(MORE_FILE: the files one after the other), with the script that tells the page where each lies in
it (MORE_SCRIPT).
   split-files.py FIRST_FOLDER MORE_FILE MORE_SCRIPT PAGE_FOLDER WHOLE_NAME... -- FILE...
"""
import json
import os
import shutil
import sys

# Enough of a file for what a load looks at: a picture's kind and size, a sound's kind.
HEAD_BYTES = 64


def main(arguments):
    first_folder, more_file, more_script, page_folder = arguments[:4]
    split = arguments.index('--')
    whole = set(arguments[4:split])
    files = arguments[split + 1:]
    os.makedirs(first_folder, exist_ok=True)
    for name in os.listdir(first_folder):
        os.remove(os.path.join(first_folder, name))
    entries = []
    with open(more_file + '.part', 'wb') as more:
        for path in files:
            name = os.path.basename(path)
            if name in whole:
                shutil.copyfile(path, os.path.join(first_folder, name))
                continue
            with open(path, 'rb') as source:
                data = source.read()
            with open(os.path.join(first_folder, name), 'wb') as head:
                head.write(data[:HEAD_BYTES])
            more.write(data)
            entries.append({'path': page_folder + '/' + name, 'size': len(data)})
    os.replace(more_file + '.part', more_file)
    with open(more_script + '.part', 'w', encoding='utf-8') as script:
        script.write('// Made by cmake/web/split-files.py: the files of %s, in order.\n' % os.path.basename(more_file))
        script.write('var volukiraMoreFiles = %s;\n' % json.dumps(
            {'name': os.path.basename(more_file), 'entries': entries}, separators=(',', ':')))
    os.replace(more_script + '.part', more_script)


if __name__ == '__main__':
    main(sys.argv[1:])
