#!/usr/bin/env python3
"""The house's rule, checked: a source folder includes only folders below it
in LAYERS (so no two folders include each other), and holds at most 30
source files. Prints every breach; exits 1 when there is one."""
import os
import re
import sys

# From the bottom up, as docs/design.md lists them.
LAYERS = ['libraries', 'writing', 'ziplayout', 'text', 'platform', 'parallel', 'wad', 'archive', 'console', 'udmf',
          'mapinfo', 'census', 'rendering', 'balance', 'viewer', 'export', 'pictures', 'web', 'compare', 'changes', 'cli',
          'programs']
OUTSIDE = {'tests', 'fuzz', 'bench', 'tools', 'build', 'man', 'docs', 'samples', 'cmake', 'completions'}
MOST_FILES = 30

def main(root):
  breaches = []
  for folder in sorted(os.listdir(root)):
    path = os.path.join(root, folder)
    if not os.path.isdir(path) or folder.startswith('.') or folder.startswith('build') or folder in OUTSIDE:
      continue
    sources = [f for f in os.listdir(path) if f.endswith(('.h', '.cpp'))]
    if not sources:
      continue
    if folder not in LAYERS:
      breaches.append(f'{folder}/: not in the layers of tests/check_layout.py and docs/design.md')
      continue
    if len(sources) > MOST_FILES:
      breaches.append(f'{folder}/: {len(sources)} source files, more than {MOST_FILES}')
    rank = LAYERS.index(folder)
    for name in sorted(sources):
      text = open(os.path.join(path, name), encoding='utf-8', errors='replace').read()
      for included in re.findall(r'^#include "(\w+)/', text, re.M):
        if included in LAYERS and LAYERS.index(included) > rank:
          breaches.append(f'{folder}/{name}: includes {included}/, which lies above {folder}/')
  for breach in breaches:
    print(breach)
  return 1 if breaches else 0

if __name__ == '__main__':
  sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else '.'))
